#pragma once

#include "ApiRoutes.h"

namespace sandbox {

// Orders with payment confirmation and cancelling, comments on consumptions, and shipping
// addresses.
class OrderApi {
public:
    static void install(ApiRoutes& routes);
    static constexpr int maxAddresses = 5;
};

} // namespace sandbox
