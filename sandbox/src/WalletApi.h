#pragma once

#include "ApiRoutes.h"

namespace sandbox {

// Wallet records, withdrawals and the bound bank card.
class WalletApi {
public:
    static void install(ApiRoutes& routes);
};

} // namespace sandbox
