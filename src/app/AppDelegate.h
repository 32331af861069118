#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "kit/screens/Window.h"

#include <memory>

namespace kit {
class DataStore;
}

// The application delegate: configures the outside services at launch, keeps a notification
// the app was launched from, and turns the platform's push callbacks into app notifications.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // The launch-options key under which the platform hands over the notification that launched
    // the app.
    static const QString kRemoteNotificationKey;

    struct KeySet {
        QString mapKey;
        QString serviceKey;
    };

    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // A separate instance, not the application's delegate.
    static AppDelegate* sharedAppdelegate();

    kit::Window* window() const { return m_window; }
    void setWindow(kit::Window* window) { m_window = window; }

    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    void SetTheThirdParty(const QVariantMap& launchOptions);
    void setUMPush(const QVariantMap& launchOptions);
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error);
    void didReceiveRemoteNotification(const QVariantMap& userInfo);
    void applicationWillResignActive() {}
    void applicationDidEnterBackground() {}
    void applicationWillEnterForeground() {}
    void applicationDidBecomeActive() {}
    void applicationWillTerminate();

    // The object store, made on first use; null when the store cannot be opened.
    QString applicationDocumentsDirectory() const;
    kit::DataStore* persistentStoreCoordinator();
    kit::DataStore* managedObjectContext();
    void saveContext();

    // The operating system's version; tests set another.
    QString systemVersion() const;
    void setSystemVersion(const QString& version) { m_systemVersion = version; }

    // Compares dotted versions number by number ("10.3" is above "8.0"; missing parts are 0).
    static int compareVersions(const QString& a, const QString& b);
    // The first key set for the production bundle identifier, the second for any other.
    static KeySet keySetForBundleIdentifier(const QString& bundleIdentifier);
    // 64 lower-case hexadecimal digits for a 32-byte token.
    static QString deviceTokenText(const QByteArray& deviceToken);

private:
    void logUnresolvedError(const QString& underlying, bool creating);

    QString storePath() const;

    QPointer<kit::Window> m_window;
    QString m_systemVersion;

    std::unique_ptr<kit::DataStore> m_store;
    bool m_storeTried = false;
};
