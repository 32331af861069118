#pragma once

namespace sandbox {

class DemoStore;
class HttpServer;

// The uploaded files at /files/KEY, sent from the file as the client takes it (whole, or the one
// range asked for), never read into memory.
class FileApi {
public:
    static void install(HttpServer& http, const DemoStore& store);
};

} // namespace sandbox
