#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace sandbox {

// One account with everything the app can show of it. Lists hold the JSON records exactly as
// the answers carry them, newest first.
struct DemoUser {
    QString phone;
    QString passwordDigest; // what the app sends: MD5 of password + salt, upper-case hex
    QJsonObject profile;    // the user-object keys other than counts and the token
    QJsonObject unread;     // messageCount, withdrawCount, feedbackCount, orderCount
    QJsonArray feedback;
    QJsonArray consumption;
    QJsonArray withdrawals;
    QJsonArray orders;
    QJsonArray messages;
    QJsonArray recommendMerchants;
    QJsonArray profits;
    QJsonArray waitingComments;
    QJsonArray comments;
    QJsonArray addresses;

    QJsonObject toJson() const;
    static DemoUser fromJson(const QJsonObject& o);
};

} // namespace sandbox
