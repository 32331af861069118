/*
 * Sets up map, share, push and analytics services at launch from a key set chosen by bundle
 * identifier. It forwards push callbacks as app notifications and keeps a store that is opened
 * lazily and saved at quit. didFinishLaunchingWithOptions calls SetTheThirdParty first, which in
 * turn calls setUMPush. It then records a launching notification on the shared QVBUserInfo for
 * later replay. Push callbacks reach this object through lambdas holding a QPointer, so they do
 * nothing once it is destroyed. m_storeTried and m_store are the state shared by
 * persistentStoreCoordinator and saveContext.
 */
#include "app/AppDelegate.h"

#include "kit/core/NotificationCenter.h"
#include "kit/data/OwnerOnlyFiles.h"
#include "kit/screens/Application.h"
#include "kit/screens/Window.h"
#include "kit/services/AnalyticsService.h"
#include "kit/services/DataStore.h"
#include "kit/services/MapServices.h"
#include "kit/services/PushService.h"
#include "kit/services/ShareService.h"
#include "session/QVBUserInfo.h"
#include "ui/NotificationNames.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QSysInfo>

const QString AppDelegate::kRemoteNotificationKey =
    QStringLiteral("UIApplicationLaunchOptionsRemoteNotificationKey");

namespace {
// Compared with the bundleIdentifier setting to choose the first key set.
const char* const kProductionBundle = "com.qvb.palumorevco";
// The analytics report policy the service is started with: send at launch.
constexpr int kReportPolicy = 1;
} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent) {}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::sharedAppdelegate() {
    // Made on first call with no parent and never deleted.
    static AppDelegate* instance = new AppDelegate;
    return instance;
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    SetTheThirdParty(launchOptions);

    const QVariant payload = launchOptions.value(kRemoteNotificationKey);
    // Only a dictionary payload is taken. A launch file holding a JSON array arrives as a list and
    // is ignored here.
    if (payload.typeId() == QMetaType::QVariantMap) {
        const QVariantMap userInfo = payload.toMap();
        kit::PushService::shared().didReceiveRemoteNotification(userInfo);
        // Replayed by the root screen once the automatic login has succeeded.
        QVBUserInfo* info = QVBUserInfo::shareUserInfos();
        info->setIslaunchFormNotifi(true);
        info->setNotificationParms(userInfo);
    }
    return true;
}

void AppDelegate::SetTheThirdParty(const QVariantMap& launchOptions) {
    const KeySet keys =
        keySetForBundleIdentifier(kit::Application::setting(QStringLiteral("bundleIdentifier")));

    kit::MapServices::setMapKey(keys.mapKey);
    kit::MapServices::setLocationKey(keys.mapKey);
    kit::MapServices::setRouteSearchKey(keys.mapKey);

    kit::ShareService::shared().setAppKey(keys.serviceKey);

    kit::PushService& push = kit::PushService::shared();
    // The push service can outlive this delegate, for example the stack-held one in run, so each
    // handler checks the guarded pointer before calling.
    QPointer<AppDelegate> self(this);
    push.setDeviceTokenHandler([self](const QByteArray& token) {
        if (self)
            self->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
    push.setRegistrationErrorHandler([self](const QString& error) {
        if (self)
            self->didFailToRegisterForRemoteNotificationsWithError(error);
    });
    push.setNotificationHandler([self](const QVariantMap& userInfo) {
        if (self)
            self->didReceiveRemoteNotification(userInfo);
    });
    // The handlers are installed before start, so anything start delivers already finds them.
    push.start(keys.serviceKey, launchOptions);

    kit::AnalyticsService::shared().start(keys.serviceKey, kReportPolicy, QString());

    setUMPush(launchOptions);

    kit::ShareService& share = kit::ShareService::shared();
    share.setQQSupportWebView(true);
    share.setWXAppId(kit::Application::setting(QStringLiteral("wechatAppId")),
                     kit::Application::setting(QStringLiteral("wechatAppSecret")),
                     kit::Application::setting(QStringLiteral("shareDefaultLink")));
    share.hiddenNotInstallPlatforms({});

    // This device token from the settings stands until
    // didRegisterForRemoteNotificationsWithDeviceToken stores the real one.
    QVBUserInfo::shareUserInfos()->setDevicetoken(
        kit::Application::setting(QStringLiteral("placeholderDeviceToken")));
}

void AppDelegate::setUMPush(const QVariantMap&) {
    kit::PushService& push = kit::PushService::shared();
    const int types =
        kit::NotificationTypeAlert | kit::NotificationTypeBadge | kit::NotificationTypeSound;
    // For example, "7.1" against "8.0" compares 7 with 8 and gives -1, so only the plain types are
    // registered. Version 8.0 and later also register a category with Accept and Reject actions.
    if (compareVersions(systemVersion(), QStringLiteral("8.0")) < 0) {
        push.registerForRemoteNotificationTypes(types);
    } else {
        kit::NotificationAction accept;
        accept.identifier = QStringLiteral("action1_identifier");
        accept.title = QStringLiteral("Accept");
        accept.activationMode = kit::NotificationAction::Activation::Foreground;

        kit::NotificationAction reject;
        reject.identifier = QStringLiteral("action2_identifier");
        reject.title = QStringLiteral("Reject");
        reject.activationMode = kit::NotificationAction::Activation::Background;
        reject.authenticationRequired = true;
        reject.destructive = true;

        kit::NotificationCategory category;
        category.identifier = QStringLiteral("category1");
        category.actions = {accept, reject};

        kit::UserNotificationSettings settings;
        settings.types = types;
        settings.categories = {category};
        push.registerRemoteNotificationAndUserNotificationSettings(settings);
    }
    push.setLogEnabled(false);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
    kit::PushService::shared().registerDeviceToken(deviceToken);
    // Each byte becomes two lower-case hex digits, so bytes 0xAB 0x01 give "ab01".
    const QString text = deviceTokenText(deviceToken);
    QVBUserInfo::shareUserInfos()->setDevicetoken(text);
    // The notification is posted after the token is stored, so listeners starting the automatic
    // login read the new token.
    kit::NotificationCenter::defaultCenter().postNotificationName(
        NotificationNames::kAutoLoginAfterGetDeviceToken);
    qInfo("deviceToken:%s", qPrintable(text));
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString& error) {
    qWarning("application:didFailToRegisterForRemoteNotificationsWithError: %s", qPrintable(error));
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo) {
    kit::PushService& push = kit::PushService::shared();
    push.setAutoAlert(false);
    push.didReceiveRemoteNotification(userInfo);
    // The payload travels with the notification as its user info.
    kit::NotificationCenter::defaultCenter().postNotificationName(
        NotificationNames::kRudadIzareruReriru, userInfo);
}

void AppDelegate::applicationWillTerminate() {
    saveContext();
}

QString AppDelegate::applicationDocumentsDirectory() const {
    return kit::Application::dataDirectory();
}

QString AppDelegate::storePath() const {
    return QDir(applicationDocumentsDirectory()).filePath(QStringLiteral("___.sqlite"));
}

kit::DataStore* AppDelegate::persistentStoreCoordinator() {
    // Opening is tried once per instance. After a failure, later calls return null without
    // retrying.
    if (!m_storeTried) {
        m_storeTried = true;
        auto store = std::make_unique<kit::DataStore>();
        QString error;
        // m_store is set only on success, which is why a failed open leaves the returned pointer
        // null.
        if (store->addSqliteStore(storePath(), &error))
            m_store = std::move(store);
        else
            logUnresolvedError(error, true);
    }
    return m_store.get();
}

kit::DataStore* AppDelegate::managedObjectContext() {
    // It is the same object as the coordinator, and the first call opens the store.
    return persistentStoreCoordinator();
}

void AppDelegate::saveContext() {
    // Nothing ever writes to the store, so once its file is there and owner-only, opening it at
    // every quit (loading the database driver and reading the file) would only find nothing to
    // save.
    if (!m_storeTried && kit::OwnerOnlyFiles::isRestrictedFile(storePath()))
        return;
    // If the shortcut above did not apply, this may open the store for the first time.
    kit::DataStore* context = managedObjectContext();
    // A store that could not be opened, or one with nothing changed, is left untouched.
    if (!context || !context->hasChanges())
        return;
    QString error;
    if (!context->save(&error))
        logUnresolvedError(error, false);
}

// creating is true when opening the store failed and false when saving it failed.
void AppDelegate::logUnresolvedError(const QString& underlying, bool creating) {
    // The user loses nothing the app relies on, so the process carries on after logging.
    if (creating) {
        const QString error =
            QStringLiteral("Error Domain=YOUR_ERROR_DOMAIN Code=9999 \"Failed to initialize the "
                           "application's saved data\"");
        const QString userInfo =
            QStringLiteral(
                "{NSLocalizedDescription=Failed to initialize the application's saved data, "
                "NSLocalizedFailureReason=There was an error creating or loading the application's "
                "saved "
                "data., NSUnderlyingError=%1}")
                .arg(underlying);
        qWarning("Unresolved error %s, %s", qPrintable(error), qPrintable(userInfo));
    } else {
        // A save failure is logged with only the underlying message.
        qWarning("Unresolved error %s, {}", qPrintable(underlying));
    }
}

QString AppDelegate::systemVersion() const {
    // The check is isNull, not isEmpty, so only a version never set, or reset with a null string,
    // falls back to the platform's.
    return m_systemVersion.isNull() ? QSysInfo::productVersion() : m_systemVersion;
}

// For example, "8" against "8.0.1" runs over three parts: 8 equals 8, the missing 0 equals 0, and
// 0 is below 1, so the result is -1.
int AppDelegate::compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A part missing on either side counts as 0.
        const qint64 l = i < left.size() ? QVBUserInfo::leadingInteger(left.at(i)) : 0;
        const qint64 r = i < right.size() ? QVBUserInfo::leadingInteger(right.at(i)) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

AppDelegate::KeySet AppDelegate::keySetForBundleIdentifier(const QString& bundleIdentifier) {
    const QJsonArray sets =
        kit::Application::configuration().value(QStringLiteral("keySets")).toArray();
    const QJsonObject set =
        sets.at(bundleIdentifier == QLatin1String(kProductionBundle) ? 0 : 1).toObject();
    return {set.value(QStringLiteral("mapKey")).toString(),
            set.value(QStringLiteral("serviceKey")).toString()};
}

QString AppDelegate::deviceTokenText(const QByteArray& deviceToken) {
    // toHex writes lower-case digits, two per byte.
    return QString::fromLatin1(deviceToken.toHex());
}
