/*
 * Plays the push service on the desktop. start records its arguments and listens on a local socket
 * named after the data folder. Each registration later hands back a device token kept in a data
 * file. Another process sends a notification with sendToRunningApp, which checks the JSON and
 * writes it to that socket. acceptConnections gathers each connection's bytes until it closes,
 * parses them with the same payloadFromJson and passes the map to the notification handler. reset
 * empties the Record, voids pending token callbacks and stops listening.
 */
#include "kit/services/PushService.h"

#include "kit/core/Clock.h"
#include "kit/data/OwnerOnlyFiles.h"
#include "kit/screens/Application.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <sys/un.h>

#include <memory>

namespace kit {

namespace {

const char* const kTokenFile = "push-device-token";
const char* const kSocketFile = "push-socket";

} // namespace

PushService& PushService::shared() {
    static PushService* service = new PushService;
    return *service;
}

void PushService::start(const QString& appKey, const QVariantMap& launchOptions) {
    m_record.started = true;
    m_record.appKey = appKey;
    m_record.launchOptions = launchOptions;
    listen();
}

void PushService::registerForRemoteNotificationTypes(int types) {
    m_record.registeredWithTypes = true;
    m_record.registeredTypes = types;
    scheduleToken();
}

void PushService::registerRemoteNotificationAndUserNotificationSettings(
    const UserNotificationSettings& settings) {
    m_record.registeredWithSettings = true;
    m_record.settings = settings;
    scheduleToken();
}

void PushService::setLogEnabled(bool enabled) {
    m_record.logEnabled = enabled;
}

void PushService::setAutoAlert(bool enabled) {
    m_record.autoAlert = enabled;
}

void PushService::registerDeviceToken(const QByteArray& token) {
    m_record.deviceTokens.append(token);
}

void PushService::didReceiveRemoteNotification(const QVariantMap& payload) {
    m_record.receivedNotifications.append(payload);
}

void PushService::setDeviceTokenHandler(std::function<void(const QByteArray&)> handler) {
    m_tokenHandler = std::move(handler);
}

void PushService::setRegistrationErrorHandler(std::function<void(const QString&)> handler) {
    m_errorHandler = std::move(handler);
}

void PushService::setNotificationHandler(std::function<void(const QVariantMap&)> handler) {
    m_notificationHandler = std::move(handler);
}

void PushService::reset() {
    m_record = Record();
    // Bumping the generation makes any token callback scheduled before the reset return without
    // calling a handler.
    ++m_generation;
    stopListening();
}

void PushService::stopListening() {
    if (!m_server)
        return;
    // Closing removes the socket's file.
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
}

bool PushService::isListening() const {
    return m_server && m_server->isListening();
}

void PushService::scheduleToken() {
    // The platform answers a registration later, never inside the call.
    const quint64 generation = m_generation;
    after(kTokenDelaySeconds, this, [this, generation] {
        if (generation != m_generation)
            return;
        QString error;
        // The token kept on disk is reused, so the handler hears the same bytes each time. An
        // empty token means a new one could not be written.
        const QByteArray token = installToken(&error);
        if (token.isEmpty()) {
            if (m_errorHandler)
                m_errorHandler(error);
            return;
        }
        if (m_tokenHandler)
            m_tokenHandler(token);
    });
}

QByteArray PushService::installToken(QString* error) {
    const QString path = Application::dataFile(QString::fromLatin1(kTokenFile));
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray token = QByteArray::fromHex(existing.readAll().trimmed());
        // Only 32 bytes (64 hex digits in the file) count. A shorter, longer or unreadable file is
        // replaced by a fresh token.
        if (token.size() == 32) {
            // A token kept by an older build may still be readable by others.
            OwnerOnlyFiles::restrictFile(path);
            return token;
        }
    }
    QByteArray token(32, Qt::Uninitialized);
    // Eight random 32-bit words fill the 32 bytes, which the file then holds as hex.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), 8);
    QString reason;
    if (!OwnerOnlyFiles::write(path, token.toHex(), &reason)) {
        if (error)
            *error = QStringLiteral("cannot keep the device token: %1").arg(reason);
        return {};
    }
    return token;
}

QString PushService::serverName(const QString& dataDirectory) {
    const QDir folder(dataDirectory);
    const QString inFolder = folder.absoluteFilePath(QString::fromLatin1(kSocketFile));
    // A Unix socket path must fit sun_path with its terminating zero, hence the strict less-than.
    // A folder too deep for that gets a name in the runtime folder from the first 16 hex digits of
    // the SHA-1 of its path, so the app and a sender given the same folder still arrive at the
    // same name.
    if (size_t(QFile::encodeName(inFolder).size()) < sizeof(sockaddr_un::sun_path))
        return inFolder;
    const QByteArray hash =
        QCryptographicHash::hash(folder.absolutePath().toUtf8(), QCryptographicHash::Sha1);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("qvb-push-") + QString::fromLatin1(hash.toHex().left(16)));
}

void PushService::listen() {
    if (m_server)
        return;
    const QString name = serverName(Application::dataDirectory());
    m_server = new QLocalServer(this);
    // Only this user's processes may hand the app a notification.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A name in use belongs either to a live instance or to a leftover entry. A connection within
    // 500 ms means a live instance. Otherwise the stale entry is removed and listening is retried
    // once.
    if (!m_server->listen(name) && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            qWarning("push: another instance already receives notifications for this data folder");
        } else {
            // Left behind by a process that ended without closing it.
            QLocalServer::removeServer(name);
            m_server->listen(name);
        }
    }
    // After any failure, including a live other instance, m_server stays allocated but not
    // listening. isListening() then reports false, and listen() does not try again until reset.
    if (!m_server->isListening()) {
        qWarning("push: cannot receive notifications: %s", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &PushService::acceptConnections);
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, m_server, [this] { stopListening(); });
}

void PushService::acceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Shared by both handlers of this connection: readyRead adds to it and disconnected parses
        // it, so a payload split over several reads is parsed whole.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            // Once over the limit, the socket is aborted; anything parsed from the oversized
            // buffer fails payloadFromJson's size check.
            if (buffer->size() > kMaxPayloadBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            // Picks up bytes that arrived together with the close.
            buffer->append(socket->readAll());
            const QByteArray bytes = *buffer;
            socket->deleteLater();
            QString error;
            const std::optional<QVariantMap> payload = payloadFromJson(bytes, &error);
            if (!payload) {
                qWarning("push: ignored a payload: %s", qPrintable(error));
                return;
            }
            if (m_notificationHandler)
                m_notificationHandler(*payload);
        });
    }
}

std::optional<QVariantMap> PushService::payloadFromJson(const QByteArray& json, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (json.size() > kMaxPayloadBytes)
        return fail(QStringLiteral("the payload is too large"));
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Text that is not valid JSON reports the parser's message. A valid array is reported as "a
    // list".
    if (!doc.isObject())
        return fail(QStringLiteral("the payload is not a JSON object: %1")
                        .arg(doc.isNull() ? parseError.errorString() : QStringLiteral("a list")));
    return doc.object().toVariantMap();
}

bool PushService::sendToRunningApp(const QString& dataDirectory, const QByteArray& json,
                                   QString* error) {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Checked before connecting, so a malformed or oversized payload is refused here with the same
    // reason the app would give.
    if (!payloadFromJson(json, error))
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName(dataDirectory));
    if (!socket.waitForConnected(2000))
        return fail(QStringLiteral("no app is running with the data folder %1").arg(dataDirectory));
    socket.write(QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact));
    // waitForBytesWritten can return false when everything was already written, so only bytes
    // still waiting count as a failure.
    if (!socket.waitForBytesWritten(2000) && socket.bytesToWrite() > 0)
        return fail(QStringLiteral("could not send: %1").arg(socket.errorString()));
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
    return true;
}

} // namespace kit
