#pragma once

#include "ApiRequest.h"

namespace sandbox {

class DemoStore;

// Sign-in, registration, passwords, profile, invitations and messages.
class AccountApi {
public:
    static void install(ApiRoutes& routes, DemoStore& store);
    static bool isMobileNumber(const QString& text);
    // Upload keys become file names: letters, digits, ".", "_" and "-" only, no leading dot.
    static bool isSafeKey(const QString& key);
};

} // namespace sandbox
