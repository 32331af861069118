#pragma once

#include "ApiRoutes.h"

namespace sandbox {

// Sign-in, registration, passwords, profile, invitations and messages.
class AccountApi {
public:
    static void install(ApiRoutes& routes);
    static bool isMobileNumber(const QString& text);
    // Upload keys become file names: letters, digits, ".", "_" and "-" only, no leading dot.
    static bool isSafeKey(const QString& key);
};

} // namespace sandbox
