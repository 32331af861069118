/*
 * Turns the shipped demo accounts into DemoUser values and seeds the users table with those it
 * lacks, keeping each account as one compact JSON record under its phone. Inside a running
 * transaction, `user` and `addUser` work on the transaction's own cache of accounts, so an account
 * is read from SQLite at most once per transaction. `newId` hands out numbers from a counter row
 * in `meta`. The members that take no SqliteDb reach the database only through
 * `m_engine.current()`, so they need a transaction to be running.
 */
#include "DemoAccounts.h"

#include "SandboxConfig.h"
#include "SqliteDb.h"
#include "StoreTransaction.h"
#include "TransactionEngine.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>

namespace sandbox {

DemoAccounts::DemoAccounts(const SandboxConfig& config, TransactionEngine& engine)
    : m_config(config)
    , m_engine(engine) {}

// The salt goes after the password before UTF-8 encoding; the result is always 32 upper-case hex
// characters, whatever the password's length.
QString DemoAccounts::passwordDigest(const QString& password, const SandboxConfig& config) {
    return QString::fromLatin1(
        QCryptographicHash::hash((password + config.passwordSalt).toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
}

// Only the digest of each demo password is kept. An entry that is not an object yields an account
// with an empty phone, and a missing list key yields an empty array.
std::vector<DemoUser> DemoAccounts::fromDemoData(const QJsonArray& accounts,
                                                 const SandboxConfig& config) {
    std::vector<DemoUser> demoUsers;
    for (const QJsonValue& entry : accounts) {
        const QJsonObject account = entry.toObject();
        DemoUser demo;
        demo.phone = account.value("phone").toString();
        demo.passwordDigest = passwordDigest(account.value("password").toString(), config);
        // Only these profile keys are copied. One absent from the account is not added, because
        // inserting an undefined QJsonValue leaves the key out.
        for (const char* key :
             {"id", "nickName", "avatar", "province", "city", "zone", "aviableBalance",
              "totalConsumeAmount", "totalExpectAmount", "waitJoinAmount", "grade", "integral",
              "identityFlag", "notConsumeDays", "bindingFlag", "bankAccount",
              "bankAccountRealName"})
            demo.profile.insert(QLatin1String(key), account.value(QLatin1String(key)));
        demo.unread = account.value("unread").toObject();
        demo.feedback = account.value("feedback").toArray();
        demo.consumption = account.value("consumption").toArray();
        demo.withdrawals = account.value("withdrawals").toArray();
        demo.orders = account.value("orders").toArray();
        demo.messages = account.value("messages").toArray();
        demo.recommendMerchants = account.value("recommendMerchants").toArray();
        demo.profits = account.value("profits").toArray();
        demo.waitingComments = account.value("waitingComments").toArray();
        demo.comments = account.value("comments").toArray();
        demo.addresses = account.value("addresses").toArray();
        demoUsers.push_back(demo);
    }
    return demoUsers;
}

// Accounts already stored are left as they are, so what users changed survives a restart. A phone
// listed twice keeps its first entry, because the row put for it is found on the second pass.
void DemoAccounts::addMissing(SqliteDb& db, const std::vector<DemoUser>& demoUsers) {
    for (const DemoUser& u : demoUsers) {
        auto known = db.prepare("SELECT 1 FROM users WHERE phone = ?");
        known.bind(1, u.phone);
        if (!known.next())
            put(db, u);
    }
}

// These bytes are what the record column holds; `user` parses them back with DemoUser::fromJson.
QByteArray DemoAccounts::recordOf(const DemoUser& user) {
    return QJsonDocument(user.toJson()).toJson(QJsonDocument::Compact);
}

// An existing phone has its whole record replaced. ON CONFLICT(phone) needs a unique index on
// phone.
void DemoAccounts::put(SqliteDb& db, const DemoUser& user) {
    db.prepare("INSERT INTO users(phone, record) VALUES(?, ?) "
               "ON CONFLICT(phone) DO UPDATE SET record = excluded.record")
        .bind(1, user.phone)
        .bind(2, recordOf(user))
        .run();
}

// The increment and the read are one statement, so no two calls get the same number. If the
// counter holds 41, newId("M") stores 42 and returns "M42". Without a 'nextId' row, nothing is
// updated and no row comes back.
QString DemoAccounts::newId(const QString& prefix) {
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    auto next =
        t.db.prepare("UPDATE meta SET value = value + 1 WHERE key = 'nextId' RETURNING value");
    if (!next.next())
        throw StoreError("the store has no next id");
    return prefix + QString::number(next.number(0));
}

// Each phone is looked up once per transaction. A phone with no row is cached as an entry without
// a user, so later lookups return null without querying again. The raw record bytes are kept
// beside the parsed account.
DemoUser* DemoAccounts::user(const QString& phone) {
    StoreTransaction& t = m_engine.current();
    auto it = t.users.find(phone);
    if (it == t.users.end()) {
        StoreTransaction::Loaded loaded;
        auto row = t.db.prepare("SELECT record FROM users WHERE phone = ?");
        row.bind(1, phone);
        if (row.next()) {
            loaded.record = row.bytes(0);
            loaded.user = DemoUser::fromJson(QJsonDocument::fromJson(loaded.record).object());
        }
        it = t.users.insert(phone, loaded);
    }
    return it->user ? &*it->user : nullptr;
}

// The profile id is taken before the message id. If the counter holds 41, the account gets id "42"
// and its welcome message "M43". The nickname ends with the phone's last four characters:
// "13800001234" gives "1234". Nothing is written to `users` here. The insert replaces any cache
// entry for the phone, including one left by a `user` lookup that found nothing.
DemoUser& DemoAccounts::addUser(const QString& phone, const QString& digest) {
    m_engine.current().needWrite();
    DemoUser u;
    u.phone = phone;
    u.passwordDigest = digest;
    u.profile = QJsonObject{{"id", newId(QString())},
                            {"nickName", QStringLiteral("用户%1").arg(phone.right(4))},
                            {"avatar", ""},
                            {"province", ""},
                            {"city", ""},
                            {"zone", ""},
                            {"aviableBalance", "0.00"},
                            {"totalConsumeAmount", "0.00"},
                            {"totalExpectAmount", "0.00"},
                            {"waitJoinAmount", "0.00"},
                            {"grade", "0"},
                            {"integral", "0"},
                            {"identityFlag", "0"},
                            {"notConsumeDays", 0},
                            {"bindingFlag", "0"},
                            {"bankAccount", ""},
                            {"bankAccountRealName", ""}};
    // messageCount starts at 1 to count the welcome message added next.
    u.unread = QJsonObject{
        {"messageCount", 1}, {"withdrawCount", 0}, {"feedbackCount", 0}, {"orderCount", 0}};
    // The time comes from the configured clock, shown as local time to the minute.
    u.messages.append(
        QJsonObject{{"id", newId("M")},
                    {"type", "0"},
                    {"title", QStringLiteral("欢迎加入科维兰")},
                    {"content", QStringLiteral("注册成功！在合作商家消费即可获得返现。")},
                    {"createTime",
                     QDateTime::fromMSecsSinceEpoch(m_config.now()).toString("yyyy-MM-dd HH:mm")}});
    StoreTransaction::Loaded loaded;
    loaded.user = u;
    StoreTransaction& t = m_engine.current();
    t.changed = true;
    return *t.users.insert(phone, loaded)->user;
}

// Each unread count appears twice: as a string at the top level (messageCount 1 becomes "1") and
// as a number inside unreadMsgCountVo. A count key with the same name as a profile key overwrites
// it, and a non-numeric count becomes 0.
QJsonObject DemoAccounts::userObject(const DemoUser& u, const QString& token) const {
    QJsonObject o = u.profile;
    o.insert("phone", u.phone);
    o.insert("token", token);
    for (auto it = u.unread.begin(); it != u.unread.end(); ++it)
        o.insert(it.key(), QString::number(it.value().toInt()));
    QJsonObject counts;
    for (auto it = u.unread.begin(); it != u.unread.end(); ++it)
        counts.insert(it.key(), it.value().toInt());
    o.insert("unreadMsgCountVo", counts);
    return o;
}

} // namespace sandbox
