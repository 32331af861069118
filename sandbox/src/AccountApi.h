#pragma once

#include "ApiRoutes.h"

#include <QJsonObject>

#include <optional>

namespace sandbox {

// Sign-in, registration, passwords, profile, invitations and messages.
class AccountApi {
public:
    static void install(ApiRoutes& routes);
    static bool isMobileNumber(const QString& text);
    // Upload keys become file names: letters, digits, ".", "_" and "-" only, no leading dot.
    static bool isSafeKey(const QString& key);
    // Sends the phone a code for the purpose, the answer to the request for it; refused while
    // the last one was sent less than a minute ago.
    static QJsonObject sendCode(DemoStore& store, const QString& purpose, const QString& phone);
    // Uses up the code sent to the phone for the purpose; the refusal the customer reads when
    // it is wrong, void or was never sent.
    static std::optional<QJsonObject> checkCode(DemoStore& store, const QString& purpose,
                                                const QString& phone, const QString& code);
    // Reading the first page of a list with a count of unread entries (`count` in the account's
    // "unread") marks them read.
    static void markRead(DemoStore& store, DemoUser& user, int pageNo, const char* count);
};

} // namespace sandbox
