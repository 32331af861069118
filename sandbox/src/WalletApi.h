#pragma once

#include "ApiRequest.h"

namespace sandbox {

class DemoStore;

// Wallet records, withdrawals and the bound bank card.
class WalletApi {
public:
    static void install(ApiRoutes& routes, DemoStore& store);
    static QString money(double amount) { return QString::number(amount, 'f', 2); }
};

} // namespace sandbox
