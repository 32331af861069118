#pragma once

namespace sandbox {

class HttpServer;

// The driving-route service at /route/driving?origin=lon,lat&destination=lon,lat (RouteMaker).
class RouteApi {
public:
    static void install(HttpServer& http);
};

} // namespace sandbox
