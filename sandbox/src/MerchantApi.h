#pragma once

#include "ApiRoutes.h"

namespace sandbox {

// Merchants, industries, merchant comments and news: the paths that need no session.
class MerchantApi {
public:
    static void install(ApiRoutes& routes);
    static double metresBetween(double lat1, double lon1, double lat2, double lon2);
};

} // namespace sandbox
