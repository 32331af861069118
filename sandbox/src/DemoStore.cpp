#include "DemoStore.h"

#include "SqliteDb.h"
#include "kit/data/OwnerOnlyFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTextStream>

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

QByteArray recordOf(const DemoUser& user) {
    return QJsonDocument(user.toJson()).toJson(QJsonDocument::Compact);
}

QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

constexpr const char* storeFile = "store.sqlite";
constexpr int storeFormat = 1;

const char* const schema = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE users(phone TEXT PRIMARY KEY, record TEXT NOT NULL);
CREATE TABLE sessions(token TEXT PRIMARY KEY, phone TEXT NOT NULL, expiry INTEGER NOT NULL);
CREATE INDEX sessions_by_phone ON sessions(phone);
CREATE INDEX sessions_by_expiry ON sessions(expiry);
CREATE TABLE codes(purpose TEXT NOT NULL, phone TEXT NOT NULL, code TEXT NOT NULL,
                   expiry INTEGER NOT NULL, wrong INTEGER NOT NULL DEFAULT 0,
                   PRIMARY KEY(purpose, phone));
CREATE INDEX codes_by_expiry ON codes(expiry);
CREATE TABLE upload_tokens(token TEXT PRIMARY KEY, expiry INTEGER NOT NULL, key TEXT,
                           digest TEXT);
CREATE INDEX upload_tokens_by_expiry ON upload_tokens(expiry);
CREATE TABLE uploads(key TEXT PRIMARY KEY, size INTEGER NOT NULL, digest TEXT NOT NULL);
CREATE TABLE merchant_comments(id INTEGER PRIMARY KEY, mch_code TEXT NOT NULL,
                               record TEXT NOT NULL);
CREATE INDEX merchant_comments_by_merchant ON merchant_comments(mch_code);
)";

} // namespace

// One transaction on one connection, known to the thread that runs it.
struct DemoStore::Transaction {
    struct Loaded {
        std::optional<DemoUser> user; // empty: no such account
        QByteArray record;            // as read, to write back only what changed
    };

    Transaction(const DemoStore& store, SqliteDb& db, bool writing)
        : store(store)
        , db(db)
        , writing(writing) {
        Q_ASSERT(!t_current);
        db.exec(writing ? "BEGIN IMMEDIATE" : "BEGIN");
        t_current = this;
    }
    ~Transaction() {
        t_current = nullptr;
        if (!done) {
            try {
                db.exec("ROLLBACK");
            } catch (const StoreError&) {
                // Nothing was committed; the connection rolls back by itself when it cannot.
            }
        }
    }

    const DemoStore& store;
    SqliteDb& db;
    bool writing;
    bool direct = false;
    bool changed = false;
    bool done = false;
    QHash<QString, Loaded> users;
    QStringList lines;

    static thread_local Transaction* t_current;
};

thread_local DemoStore::Transaction* DemoStore::Transaction::t_current = nullptr;

DemoStore::DemoStore(const SandboxConfig& config)
    : m_config(config) {}

DemoStore::~DemoStore() = default;

qint64 DemoStore::now() const {
    return m_config.clock ? m_config.clock() : QDateTime::currentMSecsSinceEpoch();
}

QString DemoStore::passwordDigest(const QString& password) const {
    return QString::fromLatin1(QCryptographicHash::hash((password + m_config.passwordSalt).toUtf8(),
                                                        QCryptographicHash::Md5)
                                   .toHex()
                                   .toUpper());
}

DemoStore::Transaction& DemoStore::current() const {
    Transaction* t = Transaction::t_current;
    if (!t || &t->store != this)
        throw StoreError("the store is used outside a transaction");
    return *t;
}

void DemoStore::needWrite() const {
    if (!current().writing)
        throw NeedsWrite{};
}

void DemoStore::markChanged() {
    needWrite();
    current().changed = true;
}

void DemoStore::announce(const QString& line) {
    current().lines.append(line);
}

QString DemoStore::newId(const QString& prefix) {
    needWrite();
    auto next = current().db.prepare(
        "UPDATE meta SET value = value + 1 WHERE key = 'nextId' RETURNING value");
    if (!next.next())
        throw StoreError("the store has no next id");
    return prefix + QString::number(next.number(0));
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
        m_demoComments[c.value("mchCode").toString()].append(c);
    }
    if (!readJson(demoDir + "/account.json", &doc, error))
        return false;
    // One demo account, or a list of them.
    const QJsonArray accounts = doc.isArray() ? doc.array() : QJsonArray{QJsonValue(doc.object())};
    std::vector<DemoUser> demoUsers;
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
        demoUsers.push_back(demo);
    }
    return openStore(demoUsers, error);
}

std::unique_ptr<SqliteDb> DemoStore::openConnection() const {
    auto db = std::make_unique<SqliteDb>(m_dataDir + '/' + storeFile);
    // A process that dies keeps every committed change (the log is written before the answer);
    // only a power cut may lose the last ones, which a sandbox can afford for its speed.
    // The log is cut back after a checkpoint, so a burst of writes does not keep it large.
    db->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
             "PRAGMA journal_size_limit = 67108864");
    return db;
}

bool DemoStore::openStore(const std::vector<DemoUser>& demoUsers, QString* error) {
    if (m_config.dataDir.isEmpty()) {
        m_scratch = std::make_unique<QTemporaryDir>();
        m_dataDir = m_scratch->path();
    } else {
        m_dataDir = m_config.dataDir;
    }
    // Password digests are in the data folder: it is the owner's alone, also when an older run
    // left it open. SQLite gives its log files the mode of the store file.
    const QString storePath = m_dataDir + '/' + storeFile;
    const QString statePath = m_dataDir + "/state.json";
    bool restricted = kit::OwnerOnlyFiles::makeFolder(m_dataDir);
    for (const QString& path :
         {statePath, storePath, storePath + "-wal", storePath + "-shm", filesDir()}) {
        if (restricted && QFile::exists(path))
            restricted = path == filesDir() ? kit::OwnerOnlyFiles::makeFolder(path)
                                            : kit::OwnerOnlyFiles::restrictFile(path);
    }
    if (restricted && !QFile::exists(storePath))
        restricted = kit::OwnerOnlyFiles::write(storePath, {});
    if (!restricted) {
        *error = QStringLiteral("cannot make %1 the owner's alone").arg(m_dataDir);
        return false;
    }
    try {
        m_writer = openConnection();
        Transaction t(*this, *m_writer, true);
        makeStore(*m_writer, demoUsers);
        const qint64 at = now();
        m_writer->prepare("DELETE FROM sessions WHERE expiry <= ?").bind(1, at).run();
        m_writer->prepare("DELETE FROM codes WHERE expiry <= ?").bind(1, at).run();
        m_writer->prepare("DELETE FROM upload_tokens WHERE expiry <= ?").bind(1, at).run();
        m_writer->exec("COMMIT");
        t.done = true;
    } catch (const StoreError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    } catch (const NeedsWrite&) {
        Q_UNREACHABLE();
    }
    return true;
}

void DemoStore::makeStore(SqliteDb& db, const std::vector<DemoUser>& demoUsers) {
    bool made = false;
    {
        auto format = db.prepare("SELECT 1 FROM sqlite_schema WHERE name = 'meta'");
        made = format.next();
    }
    if (!made) {
        db.exec(schema);
        db.prepare("INSERT INTO meta(key, value) VALUES('format', ?), ('nextId', 100000)")
            .bind(1, qint64(storeFormat))
            .run();
        for (const DemoUser& u : demoUsers)
            putUser(db, u);
        const QString statePath = m_dataDir + "/state.json";
        if (QFile::exists(statePath))
            convertStateFile(db, statePath);
        // Files an earlier version kept count towards the quota, and their keys are taken.
        const QFileInfoList files = QDir(filesDir()).entryInfoList(QDir::Files);
        for (const QFileInfo& file : files) {
            QFile f(file.filePath());
            if (!f.open(QIODevice::ReadOnly))
                throw StoreError("cannot read " + file.filePath().toStdString());
            db.prepare("INSERT OR IGNORE INTO uploads(key, size, digest) VALUES(?, ?, ?)")
                .bind(1, file.fileName())
                .bind(2, file.size())
                .bind(3, digestOf(f.readAll()))
                .run();
        }
        return;
    }
    // Demo accounts added to the demo data since the store was made.
    for (const DemoUser& u : demoUsers) {
        auto known = db.prepare("SELECT 1 FROM users WHERE phone = ?");
        known.bind(1, u.phone);
        if (!known.next())
            putUser(db, u);
    }
}

void DemoStore::convertStateFile(SqliteDb& db, const QString& statePath) {
    QJsonDocument doc;
    QString why;
    if (!readJson(statePath, &doc, &why))
        throw StoreError(why.toStdString());
    const QJsonObject state = doc.object();
    db.prepare("UPDATE meta SET value = max(value, ?) WHERE key = 'nextId'")
        .bind(1, qint64(state.value("nextId").toDouble()))
        .run();
    // What users changed in the earlier run replaces the demo accounts as shipped.
    for (const QJsonValue& v : state.value("users").toArray()) {
        const DemoUser u = DemoUser::fromJson(v.toObject());
        if (!u.phone.isEmpty())
            putUser(db, u);
    }
    const QJsonObject added = state.value("merchantComments").toObject();
    for (auto it = added.begin(); it != added.end(); ++it) {
        for (const QJsonValue& c : it.value().toArray())
            db.prepare("INSERT INTO merchant_comments(mch_code, record) VALUES(?, ?)")
                .bind(1, it.key())
                .bind(2, QJsonDocument(c.toObject()).toJson(QJsonDocument::Compact))
                .run();
    }
}

void DemoStore::putUser(SqliteDb& db, const DemoUser& user) {
    db.prepare("INSERT INTO users(phone, record) VALUES(?, ?) "
               "ON CONFLICT(phone) DO UPDATE SET record = excluded.record")
        .bind(1, user.phone)
        .bind(2, recordOf(user))
        .run();
}

std::unique_ptr<SqliteDb> DemoStore::takeReader() const {
    {
        std::lock_guard lock(m_readersMutex);
        if (!m_readers.empty()) {
            std::unique_ptr<SqliteDb> db = std::move(m_readers.back());
            m_readers.pop_back();
            return db;
        }
    }
    return openConnection();
}

void DemoStore::giveBackReader(std::unique_ptr<SqliteDb> db) const {
    std::lock_guard lock(m_readersMutex);
    m_readers.push_back(std::move(db));
}

bool DemoStore::save(QString* error) {
    try {
        Transaction& t = current();
        for (auto it = t.users.begin(); it != t.users.end(); ++it) {
            if (!it->user)
                continue;
            const QByteArray record = recordOf(*it->user);
            if (record == it->record)
                continue;
            needWrite();
            putUser(t.db, *it->user);
            it->record = record;
        }
        return true;
    } catch (const StoreError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

void DemoStore::commit(Transaction& t) {
    if (t.writing && (t.changed || t.direct)) {
        QString why;
        if (!save(&why))
            throw StoreError(why.toStdString());
    }
    t.db.exec("COMMIT");
    t.done = true;
    for (const QString& line : std::as_const(t.lines))
        QTextStream(stdout) << line << Qt::endl;
}

bool DemoStore::run(const std::function<void()>& work, QString* why, bool* changed) {
    if (changed)
        *changed = false;
    try {
        {
            std::unique_ptr<SqliteDb> reader = takeReader();
            bool wrote = false;
            {
                Transaction t(*this, *reader, false);
                try {
                    work();
                    commit(t);
                    wrote = true;
                } catch (const NeedsWrite&) {
                }
            }
            giveBackReader(std::move(reader));
            if (wrote)
                return true;
        }
        std::lock_guard lock(m_writeMutex);
        if (changed)
            *changed = true;
        Transaction t(*this, *m_writer, true);
        work();
        commit(t);
        return true;
    } catch (const StoreError& e) {
        if (why)
            *why = QString::fromStdString(e.what());
        return false;
    }
}

void DemoStore::setChangeWatch(ChangeWatch watch) {
    std::lock_guard lock(m_watchMutex);
    m_changeWatch = std::move(watch);
}

void DemoStore::changedBy(const QString& path) const {
    std::lock_guard lock(m_watchMutex);
    if (m_changeWatch)
        m_changeWatch(path);
}

void DemoStore::DirectAccess::lock() {
    m_store.m_writeMutex.lock();
    try {
        m_store.m_directTransaction =
            std::make_unique<Transaction>(m_store, *m_store.m_writer, true);
        m_store.m_directTransaction->direct = true;
    } catch (const StoreError&) {
        m_store.m_writeMutex.unlock();
        throw;
    }
}

void DemoStore::DirectAccess::unlock() {
    try {
        m_store.commit(*m_store.m_directTransaction);
    } catch (const StoreError& e) {
        qWarning("sandbox: a direct change was not kept: %s", e.what());
    }
    m_store.m_directTransaction.reset();
    m_store.m_writeMutex.unlock();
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
    QJsonArray all;
    auto read = [&](SqliteDb& db) {
        auto rows =
            db.prepare("SELECT record FROM merchant_comments WHERE mch_code = ? ORDER BY id DESC");
        rows.bind(1, mchCode);
        while (rows.next())
            all.append(QJsonDocument::fromJson(rows.bytes(0)).object());
    };
    if (Transaction* t = Transaction::t_current; t && &t->store == this) {
        read(t->db);
    } else {
        // The catalogue is read without a transaction: one statement sees one state.
        std::unique_ptr<SqliteDb> reader = takeReader();
        read(*reader);
        giveBackReader(std::move(reader));
    }
    for (const QJsonValue& c : m_demoComments.value(mchCode))
        all.append(c);
    return all;
}

void DemoStore::addMerchantComment(const QString& mchCode, const QJsonObject& comment) {
    needWrite();
    current()
        .db.prepare("INSERT INTO merchant_comments(mch_code, record) VALUES(?, ?)")
        .bind(1, mchCode)
        .bind(2, QJsonDocument(comment).toJson(QJsonDocument::Compact))
        .run();
}

DemoUser* DemoStore::user(const QString& phone) {
    Transaction& t = current();
    auto it = t.users.find(phone);
    if (it == t.users.end()) {
        Transaction::Loaded loaded;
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

DemoUser& DemoStore::addUser(const QString& phone, const QString& digest) {
    needWrite();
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
    u.messages.append(QJsonObject{
        {"id", newId("M")},
        {"type", "0"},
        {"title", QStringLiteral("欢迎加入科维兰")},
        {"content", QStringLiteral("注册成功！在合作商家消费即可获得返现。")},
        {"createTime", QDateTime::fromMSecsSinceEpoch(now()).toString("yyyy-MM-dd HH:mm")}});
    Transaction::Loaded loaded;
    loaded.user = u;
    Transaction& t = current();
    t.changed = true;
    return *t.users.insert(phone, loaded)->user;
}

QString DemoStore::openSession(const QString& phone) {
    needWrite();
    SqliteDb& db = current().db;
    // Expired sessions go here, through the index of their expiry, so the table cannot grow
    // without bound over a long run.
    const qint64 at = now();
    db.prepare("DELETE FROM sessions WHERE expiry <= ?").bind(1, at).run();
    const QString token = randomHex(16);
    db.prepare("INSERT INTO sessions(token, phone, expiry) VALUES(?, ?, ?)")
        .bind(1, token)
        .bind(2, phone)
        .bind(3, at + qint64(m_config.tokenLifetimeSeconds) * 1000)
        .run();
    return token;
}

DemoUser* DemoStore::userForToken(const QString& token) {
    if (token.isEmpty())
        return nullptr;
    QString phone;
    {
        auto row = current().db.prepare("SELECT phone, expiry FROM sessions WHERE token = ?");
        row.bind(1, token);
        if (!row.next() || row.number(1) <= now())
            return nullptr;
        phone = row.text(0);
    }
    return user(phone);
}

void DemoStore::endSessions(const QString& phone, const QString& keep) {
    needWrite();
    current()
        .db.prepare("DELETE FROM sessions WHERE phone = ? AND token <> ?")
        .bind(1, phone)
        .bind(2, keep)
        .run();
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
    needWrite();
    SqliteDb& db = current().db;
    const qint64 at = now();
    db.prepare("DELETE FROM codes WHERE expiry <= ?").bind(1, at).run();
    db.prepare("INSERT OR REPLACE INTO codes(purpose, phone, code, expiry, wrong) "
               "VALUES(?, ?, ?, ?, 0)")
        .bind(1, purpose)
        .bind(2, phone)
        .bind(3, m_config.smsCode)
        .bind(4, at + qint64(codeLifetimeSeconds) * 1000)
        .run();
}

DemoStore::CodeCheck DemoStore::takeCode(const QString& purpose, const QString& phone,
                                         const QString& code) {
    SqliteDb& db = current().db;
    QString sent;
    qint64 wrong = 0;
    {
        auto row = db.prepare("SELECT code, expiry, wrong FROM codes WHERE purpose = ? AND "
                              "phone = ?");
        row.bind(1, purpose).bind(2, phone);
        if (!row.next() || row.number(1) <= now())
            return CodeCheck::Missing;
        sent = row.text(0);
        wrong = row.number(2);
    }
    needWrite();
    if (code.trimmed() == sent || wrong + 1 >= mostWrongCodes) {
        db.prepare("DELETE FROM codes WHERE purpose = ? AND phone = ?")
            .bind(1, purpose)
            .bind(2, phone)
            .run();
        return code.trimmed() == sent ? CodeCheck::Taken : CodeCheck::UsedUp;
    }
    db.prepare("UPDATE codes SET wrong = wrong + 1 WHERE purpose = ? AND phone = ?")
        .bind(1, purpose)
        .bind(2, phone)
        .run();
    return CodeCheck::Wrong;
}

QString DemoStore::newUploadToken() {
    needWrite();
    SqliteDb& db = current().db;
    const qint64 at = now();
    db.prepare("DELETE FROM upload_tokens WHERE expiry <= ?").bind(1, at).run();
    const QString token = randomHex(12);
    db.prepare("INSERT INTO upload_tokens(token, expiry) VALUES(?, ?)")
        .bind(1, token)
        .bind(2, at + qint64(uploadTokenSeconds) * 1000)
        .run();
    return token;
}

DemoStore::Upload DemoStore::keepUpload(const QString& token, const QString& key,
                                        const QByteArray& bytes, QString* why) {
    const QString digest = digestOf(bytes);
    // Decided and written one at a time, so two uploads cannot both take a key or the last
    // room under the quota; API changes do not wait for it.
    std::lock_guard uploads(m_uploadMutex);
    std::optional<Upload> verdict;
    bool known = false;
    QString failure;
    const bool read = run(
        [&] {
            SqliteDb& db = current().db;
            auto grant = db.prepare("SELECT key, digest FROM upload_tokens WHERE token = ? AND "
                                    "expiry > ?");
            grant.bind(1, token).bind(2, now());
            if (!grant.next()) {
                verdict = Upload::BadToken;
            } else if (!grant.isNull(0)) {
                // A resent upload: the same file again is done already.
                verdict = grant.text(0) == key && grant.text(1) == digest ? Upload::Stored
                                                                          : Upload::TokenUsed;
                known = true;
            }
            if (verdict)
                return;
            auto kept = db.prepare("SELECT digest FROM uploads WHERE key = ?");
            kept.bind(1, key);
            if (kept.next()) {
                verdict = kept.text(0) == digest ? Upload::Stored : Upload::KeyTaken;
                return;
            }
            auto used = db.prepare("SELECT coalesce(sum(size), 0) FROM uploads");
            used.next();
            if (used.number(0) + bytes.size() > m_config.uploadQuotaBytes)
                verdict = Upload::OverQuota;
        },
        &failure);
    if (!read) {
        *why = failure;
        return Upload::Failed;
    }
    if (verdict && (*verdict != Upload::Stored || known))
        return *verdict;
    const bool isNew = !verdict;
    if (isNew && !keepFile(filesDir(), key, bytes, why))
        return Upload::Failed;
    const bool kept = run(
        [&] {
            needWrite();
            SqliteDb& db = current().db;
            db.prepare("UPDATE upload_tokens SET key = ?, digest = ? WHERE token = ?")
                .bind(1, key)
                .bind(2, digest)
                .bind(3, token)
                .run();
            if (isNew)
                db.prepare("INSERT INTO uploads(key, size, digest) VALUES(?, ?, ?)")
                    .bind(1, key)
                    .bind(2, qint64(bytes.size()))
                    .bind(3, digest)
                    .run();
        },
        &failure);
    if (!kept) {
        // The key was free: taking the file away again leaves everything as before.
        if (isNew)
            QFile::remove(filesDir() + '/' + key);
        *why = failure;
        return Upload::Failed;
    }
    return Upload::Stored;
}

QString DemoStore::filesDir() const {
    return m_dataDir + "/files";
}

} // namespace sandbox
