#include "DemoStore.h"

#include "kit/OwnerOnlyFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace sandbox {

namespace {

bool readJson(const QString& file, QJsonDocument* doc, QString* error) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(file);
        return false;
    }
    QJsonParseError parseError;
    *doc = QJsonDocument::fromJson(f.readAll(), &parseError);
    if (doc->isNull()) {
        *error = QStringLiteral("%1: %2").arg(file, parseError.errorString());
        return false;
    }
    return true;
}

QString randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    for (auto& b : raw)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

} // namespace

DemoStore::DemoStore(const SandboxConfig& config)
    : m_config(config) {}

QString DemoStore::passwordDigest(const QString& password) const {
    return QString::fromLatin1(QCryptographicHash::hash((password + m_config.passwordSalt).toUtf8(),
                                                        QCryptographicHash::Md5)
                                   .toHex()
                                   .toUpper());
}

QString DemoStore::newId(const QString& prefix) {
    return prefix + QString::number(++m_nextId);
}

bool DemoStore::load(const QString& demoDir, QString* error) {
    QJsonDocument doc;
    if (!readJson(demoDir + "/merchants.json", &doc, error))
        return false;
    m_merchants = doc.array();
    for (int i = 0; i < m_merchants.size(); ++i) {
        m_merchantRecords.push_back(DemoMerchant::fromJson(m_merchants.at(i).toObject()));
        m_merchantIndex.insert(m_merchantRecords.back().code, i);
    }
    if (!readJson(demoDir + "/trades.json", &doc, error))
        return false;
    m_trades = doc.array();
    if (!readJson(demoDir + "/news.json", &doc, error))
        return false;
    m_news = doc.array();
    for (int i = 0; i < m_news.size(); ++i)
        m_newsIndex.insert(m_news.at(i).toObject().value("id").toString(), i);
    if (!readJson(demoDir + "/comments.json", &doc, error))
        return false;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject c = v.toObject();
        m_comments[c.value("mchCode").toString()].append(c);
    }
    if (!readJson(demoDir + "/account.json", &doc, error))
        return false;
    // One demo account, or a list of them.
    const QJsonArray accounts = doc.isArray() ? doc.array() : QJsonArray{QJsonValue(doc.object())};
    for (const QJsonValue& entry : accounts) {
        const QJsonObject account = entry.toObject();
        DemoUser demo;
        demo.phone = account.value("phone").toString();
        demo.passwordDigest = passwordDigest(account.value("password").toString());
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
        m_users.insert(demo.phone, demo);
    }

    if (m_config.dataDir.isEmpty())
        return true;
    // An older run may have left the folder and the state readable by others.
    const QString statePath = m_config.dataDir + "/state.json";
    if (!kit::OwnerOnlyFiles::makeFolder(m_config.dataDir) ||
        (QFile::exists(statePath) && !kit::OwnerOnlyFiles::restrictFile(statePath))) {
        *error = QStringLiteral("cannot make %1 the owner's alone").arg(m_config.dataDir);
        return false;
    }
    // What users changed in an earlier run replaces the demo account as shipped.
    if (!QFile::exists(statePath))
        return true;
    if (!readJson(statePath, &doc, error))
        return false;
    const QJsonObject state = doc.object();
    m_nextId = qMax(m_nextId, qint64(state.value("nextId").toDouble()));
    for (const QJsonValue& v : state.value("users").toArray()) {
        DemoUser u = DemoUser::fromJson(v.toObject());
        if (!u.phone.isEmpty())
            m_users.insert(u.phone, u);
    }
    const QJsonObject added = state.value("merchantComments").toObject();
    for (auto it = added.begin(); it != added.end(); ++it) {
        for (const QJsonValue& c : it.value().toArray())
            addMerchantComment(it.key(), c.toObject());
    }
    return true;
}

DemoStore::Snapshot DemoStore::snapshot() const {
    std::lock_guard lock(m_commentsMutex);
    return Snapshot{m_users, m_comments, m_userComments, m_codes, m_uploadTokens, m_nextId};
}

void DemoStore::restore(const Snapshot& snapshot) {
    {
        std::lock_guard lock(m_commentsMutex);
        m_comments = snapshot.comments;
        m_userComments = snapshot.userComments;
    }
    m_users = snapshot.users;
    m_codes = snapshot.codes;
    m_uploadTokens = snapshot.uploadTokens;
    m_nextId = snapshot.nextId;
    m_changed = false;
}

bool DemoStore::saveChanges(QString* error) {
    return !m_changed || save(error);
}

bool DemoStore::save(QString* error) {
    m_changed = false;
    if (m_config.dataDir.isEmpty())
        return true;
    QJsonArray users;
    for (const DemoUser& u : m_users)
        users.append(u.toJson());
    QJsonObject added;
    {
        std::lock_guard lock(m_commentsMutex);
        for (auto it = m_userComments.begin(); it != m_userComments.end(); ++it)
            added.insert(it.key(), it.value());
    }
    const QJsonObject state{
        {"nextId", double(m_nextId)}, {"users", users}, {"merchantComments", added}};
    return keepFile(m_config.dataDir, QStringLiteral("state.json"),
                    QJsonDocument(state).toJson(QJsonDocument::Indented), error);
}

bool DemoStore::keepFile(const QString& folder, const QString& name, const QByteArray& bytes,
                         QString* error) {
    // Password digests and users' pictures are in the data folder: it is the owner's alone.
    QString why;
    if (!kit::OwnerOnlyFiles::makeFolder(folder))
        why = QStringLiteral("cannot make the folder %1").arg(folder);
    else if (!kit::OwnerOnlyFiles::write(folder + '/' + name, bytes, &why))
        why = QStringLiteral("cannot write %1/%2: %3").arg(folder, name, why);
    else
        return true;
    if (error)
        *error = why;
    return false;
}

const DemoMerchant* DemoStore::merchant(const QString& code) const {
    const auto it = m_merchantIndex.constFind(code);
    return it == m_merchantIndex.constEnd() ? nullptr : &m_merchantRecords[size_t(*it)];
}

std::optional<QJsonObject> DemoStore::newsItem(const QString& id) const {
    const auto it = m_newsIndex.constFind(id);
    if (it == m_newsIndex.constEnd())
        return std::nullopt;
    return m_news.at(*it).toObject();
}

QJsonArray DemoStore::commentsOf(const QString& mchCode) const {
    std::lock_guard lock(m_commentsMutex);
    return m_comments.value(mchCode);
}

void DemoStore::addMerchantComment(const QString& mchCode, const QJsonObject& comment) {
    std::lock_guard lock(m_commentsMutex);
    m_comments[mchCode].prepend(comment);
    m_userComments[mchCode].append(comment);
}

DemoUser* DemoStore::user(const QString& phone) {
    const auto it = m_users.find(phone);
    return it == m_users.end() ? nullptr : &*it;
}

DemoUser& DemoStore::addUser(const QString& phone, const QString& digest) {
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
    u.unread = QJsonObject{
        {"messageCount", 1}, {"withdrawCount", 0}, {"feedbackCount", 0}, {"orderCount", 0}};
    u.messages.append(
        QJsonObject{{"id", newId("M")},
                    {"type", "0"},
                    {"title", QStringLiteral("欢迎加入科维兰")},
                    {"content", QStringLiteral("注册成功！在合作商家消费即可获得返现。")},
                    {"createTime", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm")}});
    return *m_users.insert(phone, u);
}

QString DemoStore::openSession(const QString& phone) {
    // Drop expired sessions here so the table cannot grow without bound over a long run.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = it->expiry <= now ? m_sessions.erase(it) : std::next(it);
    const QString token = randomHex(16);
    m_sessions.insert(token, Session{phone, now.addSecs(m_config.tokenLifetimeSeconds)});
    return token;
}

DemoUser* DemoStore::userForToken(const QString& token) {
    const auto it = m_sessions.constFind(token);
    if (token.isEmpty() || it == m_sessions.constEnd())
        return nullptr;
    if (it->expiry <= QDateTime::currentDateTimeUtc()) {
        m_sessions.remove(token);
        return nullptr;
    }
    return user(it->phone);
}

QJsonObject DemoStore::userObject(const DemoUser& u, const QString& token) const {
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

void DemoStore::codeSent(const QString& purpose, const QString& phone) {
    m_codes.insert(purpose + ':' + phone);
}

bool DemoStore::takeCode(const QString& purpose, const QString& phone, const QString& code) {
    const QString key = purpose + ':' + phone;
    if (!m_codes.contains(key) || code.trimmed() != m_config.smsCode)
        return false;
    m_codes.remove(key);
    return true;
}

QString DemoStore::newUploadToken() {
    // Tokens are only ever asked for one at a time by a person; a cap keeps a runaway client
    // from growing the set forever.
    if (m_uploadTokens.size() > 1000)
        m_uploadTokens.clear();
    const QString token = randomHex(12);
    m_uploadTokens.insert(token);
    return token;
}

QString DemoStore::filesDir() const {
    return m_config.dataDir + "/files";
}

} // namespace sandbox
