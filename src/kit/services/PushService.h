#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLocalServer;

namespace kit {

// One button of an interactive notification.
struct NotificationAction {
    enum class Activation { Foreground, Background };
    QString identifier;
    QString title;
    Activation activationMode = Activation::Foreground;
    bool authenticationRequired = false;
    bool destructive = false;
};

// A named group of actions shown with a notification (the default context only).
struct NotificationCategory {
    QString identifier;
    QList<NotificationAction> actions;
};

// Alert, badge and sound as the bit set the platform uses.
enum NotificationType {
    NotificationTypeBadge = 1,
    NotificationTypeSound = 2,
    NotificationTypeAlert = 4
};

struct UserNotificationSettings {
    int types = 0;
    QList<NotificationCategory> categories;
};

// The push-notification service. On the desktop the device token is made once per install and
// kept in the data folder, and a notification reaches the running app when another process runs
// `qvb --push FILE` with the same data folder (a local socket in that folder, the user's alone,
// removed when the app quits).
class PushService : public QObject {
    Q_OBJECT
public:
    // What the app has told the service, for tests and diagnostics.
    struct Record {
        bool started = false;
        QString appKey;
        QVariantMap launchOptions;
        bool registeredWithTypes = false;
        int registeredTypes = 0;
        bool registeredWithSettings = false;
        UserNotificationSettings settings;
        bool logEnabled = true;
        bool autoAlert = true;
        QList<QByteArray> deviceTokens;
        QList<QVariantMap> receivedNotifications;
    };

    static PushService& shared();

    void start(const QString& appKey, const QVariantMap& launchOptions);
    void registerForRemoteNotificationTypes(int types);
    void
    registerRemoteNotificationAndUserNotificationSettings(const UserNotificationSettings& settings);
    void setLogEnabled(bool enabled);
    void setAutoAlert(bool enabled);
    void registerDeviceToken(const QByteArray& token);
    void didReceiveRemoteNotification(const QVariantMap& payload);

    // Where the platform's callbacks go: the token (or a registration failure) after
    // registering, and every notification that arrives while the app runs.
    void setDeviceTokenHandler(std::function<void(const QByteArray&)> handler);
    void setRegistrationErrorHandler(std::function<void(const QString&)> handler);
    void setNotificationHandler(std::function<void(const QVariantMap&)> handler);

    const Record& record() const { return m_record; }
    // Forgets what it was told and stops listening (tests).
    void reset();

    // Seconds between registering and the token's arrival.
    static constexpr double kTokenDelaySeconds = 0.5;
    // This install's token, made on first use (32 random bytes, kept in the data folder).
    static QByteArray installToken(QString* error = nullptr);
    // A notification payload is a few hundred bytes; anything far larger is not one.
    static constexpr qint64 kMaxPayloadBytes = 1 << 20;
    // The local socket of the app running on dataDirectory: in that owner-only folder, or, when
    // its path is too long for a socket address, in the user's runtime folder (owner-only too),
    // named after the data folder.
    static QString serverName(const QString& dataDirectory);
    // What a notification's bytes carry: a JSON object, of at most a megabyte; nothing, with the
    // reason, for anything else. Every way in (the local socket, `qvb --push`, a script) reads
    // payloads through it.
    static std::optional<QVariantMap> payloadFromJson(const QByteArray& json,
                                                      QString* error = nullptr);
    // Hands a JSON payload to the app that runs on dataDirectory; false with a reason when none
    // listens or the payload is no JSON object.
    static bool sendToRunningApp(const QString& dataDirectory, const QByteArray& json,
                                 QString* error = nullptr);
    bool isListening() const;
    // Closes the socket and removes its file; done by itself when the application quits.
    void stopListening();

private:
    PushService() = default;
    void listen();
    void scheduleToken();
    void acceptConnections();

    Record m_record;
    std::function<void(const QByteArray&)> m_tokenHandler;
    std::function<void(const QString&)> m_errorHandler;
    std::function<void(const QVariantMap&)> m_notificationHandler;
    QLocalServer* m_server = nullptr;
    quint64 m_generation = 0;
};

} // namespace kit
