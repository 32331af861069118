#pragma once

#include "ApiRoutes.h"

namespace sandbox {

// Wallet records, withdrawals and the bound bank card.
class WalletApi {
public:
    static void install(ApiRoutes& routes);
    static QString money(double amount) { return QString::number(amount, 'f', 2); }
};

} // namespace sandbox
