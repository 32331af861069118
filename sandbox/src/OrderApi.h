#pragma once

#include "ApiRequest.h"

namespace sandbox {

class DemoStore;

// Orders with payment confirmation and cancelling, comments on consumptions, and shipping
// addresses.
class OrderApi {
public:
    static void install(ApiRoutes& routes, DemoStore& store);
    static constexpr int maxAddresses = 5;
};

} // namespace sandbox
