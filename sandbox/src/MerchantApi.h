#pragma once

#include "ApiRequest.h"

namespace sandbox {

class DemoStore;

// Merchants, industries, merchant comments and news: the paths that need no session.
class MerchantApi {
public:
    static void install(ApiRoutes& routes, DemoStore& store);
    // "850m" or "3.2km" from a point to the merchant; empty when the point is unknown (0, 0).
    static QString distanceText(double fromLat, double fromLon, double lat, double lon);
    static double metresBetween(double lat1, double lon1, double lat2, double lon2);
};

} // namespace sandbox
