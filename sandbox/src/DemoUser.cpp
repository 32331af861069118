/*
 * Writes an account to one JSON object and reads it back. Both directions walk the same key table
 * and pointer table, so each list is paired with its key by position.
 */
#include "DemoUser.h"

#include <array>

namespace sandbox {

namespace {
// The order must match `lists`; swapping two entries would store one list under another's key.
const char* const listKeys[] = {"feedback", "consumption",        "withdrawals", "orders",
                                "messages", "recommendMerchants", "profits",     "waitingComments",
                                "comments", "addresses"};

// A template so one table serves a const account in toJson and a writable one in fromJson.
template <typename User> auto lists(User& u) {
    return std::array{&u.feedback, &u.consumption,        &u.withdrawals, &u.orders,
                      &u.messages, &u.recommendMerchants, &u.profits,     &u.waitingComments,
                      &u.comments, &u.addresses};
}
} // namespace

QJsonObject DemoUser::toJson() const {
    QJsonObject o;
    o.insert("phone", phone);
    o.insert("passwordDigest", passwordDigest);
    o.insert("profile", profile);
    o.insert("unread", unread);
    const auto all = lists(*this);
    for (size_t i = 0; i < all.size(); ++i)
        o.insert(QLatin1String(listKeys[i]), *all[i]);
    return o;
}

// Missing keys give empty strings, objects and arrays.
DemoUser DemoUser::fromJson(const QJsonObject& o) {
    DemoUser u;
    u.phone = o.value("phone").toString();
    u.passwordDigest = o.value("passwordDigest").toString();
    u.profile = o.value("profile").toObject();
    u.unread = o.value("unread").toObject();
    const auto all = lists(u);
    for (size_t i = 0; i < all.size(); ++i)
        *all[i] = o.value(QLatin1String(listKeys[i])).toArray();
    return u;
}

} // namespace sandbox
