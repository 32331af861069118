/*
 * Tests the application delegate's launch, token and quit handling by reading the records that the
 * push, analytics, share and map services keep. It also reads the session singleton and the
 * notifications an observer collects. The StartupTest fixture saves the configuration and data
 * folder, resets the shared services and the session, and restores configuration and folder on
 * tear-down, so a setting one test changes does not leak. Launches go through
 * didFinishLaunchingWithOptions, and token arrival through the manual clock or a direct delivery.
 * Quitting goes through applicationWillTerminate, which is where the store file is made. Separate
 * tests cover the root view layout and the analytics log.
 */
#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "kit/core/NotificationCenter.h"
#include "kit/screens/Application.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/Window.h"
#include "kit/services/AnalyticsService.h"
#include "kit/services/MapServices.h"
#include "kit/services/PushService.h"
#include "kit/services/ShareService.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "ui/NotificationNames.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace {

// Every test starts from a fresh session, untouched services and the built-in settings.
class StartupTest : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        // The configuration and data folder are saved here and put back in TearDown, since
        // setSetting and several tests replace them.
        m_configuration = kit::Application::configuration();
        m_dataDirectory = kit::Application::dataDirectory();
        *QVBUserInfo::shareUserInfos() = QVBUserInfo();
        kit::PushService::shared().reset();
        kit::AnalyticsService::shared().reset();
        kit::ShareService::shared().reset();
        kit::MapServices::reset();
        // The store file is removed so each test starts without it; the termination tests rely on
        // its absence.
        QFile::remove(kit::Application::dataFile(QStringLiteral("___.sqlite")));
        // Both subscriptions are made under this object and their callbacks capture the fixture.
        // One counts auto-login posts; the other keeps each userInfo posted under
        // kRudadIzareruReriru in received.
        observer = std::make_unique<QObject>();
        auto& center = kit::NotificationCenter::defaultCenter();
        center.addObserver(observer.get(), NotificationNames::kAutoLoginAfterGetDeviceToken,
                           [this](const kit::Notification&) { ++autoLoginPosts; });
        center.addObserver(observer.get(), NotificationNames::kRudadIzareruReriru,
                           [this](const kit::Notification& n) { received.append(n.userInfo); });
    }
    void TearDown() override {
        // The observer is released before anything else is restored; the callbacks made under it
        // capture this fixture.
        observer.reset();
        kit::PushService::shared().reset();
        kit::Application::setConfiguration(m_configuration);
        kit::Application::setDataDirectory(m_dataDirectory);
        support::ClockTest::TearDown();
    }
    // Configuration is replaced whole, so the key is inserted into a copy of the current values
    // and the copy is set back.
    void setSetting(const QString& key, const QJsonValue& value) {
        QJsonObject values = kit::Application::configuration();
        values.insert(key, value);
        kit::Application::setConfiguration(values);
    }
    // Reads from the saved, built-in configuration. A missing key set or key gives an empty
    // string, which callers guard against.
    QString keySetValue(int index, const char* key) const {
        return m_configuration.value(QStringLiteral("keySets"))
            .toArray()
            .at(index)
            .toObject()
            .value(QLatin1String(key))
            .toString();
    }

    std::unique_ptr<QObject> observer;
    int autoLoginPosts = 0;
    QList<QVariantMap> received;
    QJsonObject m_configuration;
    QString m_dataDirectory;
};

// The release bundle identifier selects key set 0, while the development identifier and an empty
// one both select key set 1. The map key goes to the map, location and route-search services, and
// the service key to share, push and analytics.
TEST_F(StartupTest, allSixServicesGetTheKeySetOfTheBundleIdentifier) {
    const std::pair<const char*, int> cases[] = {
        {"com.qvb.palumorevco", 0}, {"com.qvb.palumorevco.dev", 1}, {"", 1}};
    for (const auto& [bundle, index] : cases) {
        setSetting(QStringLiteral("bundleIdentifier"), QString::fromLatin1(bundle));
        AppDelegate delegate;
        EXPECT_TRUE(delegate.didFinishLaunchingWithOptions({}));
        const QString mapKey = keySetValue(index, "mapKey");
        const QString serviceKey = keySetValue(index, "serviceKey");
        // An empty expected key would let the equality checks below pass against services that
        // were never given a key.
        ASSERT_FALSE(mapKey.isEmpty());
        EXPECT_EQ(kit::MapServices::mapKey(), mapKey) << bundle;
        EXPECT_EQ(kit::MapServices::locationKey(), mapKey) << bundle;
        EXPECT_EQ(kit::MapServices::routeSearchKey(), mapKey) << bundle;
        EXPECT_EQ(kit::ShareService::shared().record().appKey, serviceKey) << bundle;
        EXPECT_EQ(kit::PushService::shared().record().appKey, serviceKey) << bundle;
        EXPECT_EQ(kit::AnalyticsService::shared().record().appKey, serviceKey) << bundle;
        // Push is reset between cases so the next launch records its own start.
        kit::PushService::shared().reset();
    }
}

// Launch alone sets the device token to the configured placeholder and posts no auto-login; the
// real token only arrives later on the clock.
TEST_F(StartupTest, launchConfiguresShareAnalyticsPushAndThePlaceholderToken) {
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    const auto& share = kit::ShareService::shared().record();
    EXPECT_EQ(share.wechatAppId, m_configuration.value(QStringLiteral("wechatAppId")).toString());
    EXPECT_EQ(share.wechatAppSecret,
              m_configuration.value(QStringLiteral("wechatAppSecret")).toString());
    EXPECT_EQ(share.wechatDefaultLink,
              m_configuration.value(QStringLiteral("shareDefaultLink")).toString());
    EXPECT_TRUE(share.qqSupportWebView);
    EXPECT_TRUE(share.hiddenPlatformsSet);
    EXPECT_TRUE(share.hiddenNotInstalledPlatforms.isEmpty());
    const auto& analytics = kit::AnalyticsService::shared().record();
    EXPECT_EQ(analytics.reportPolicy, 1);
    EXPECT_TRUE(analytics.channelId.isEmpty());
    // Starting analytics creates its log file in the data folder.
    EXPECT_TRUE(QFile::exists(kit::AnalyticsService::logPath()));
    const auto& push = kit::PushService::shared().record();
    EXPECT_TRUE(push.started);
    EXPECT_FALSE(push.logEnabled);
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->devicetoken(),
              m_configuration.value(QStringLiteral("placeholderDeviceToken")).toString());
    EXPECT_EQ(autoLoginPosts, 0);
}

// A dictionary under the remote-notification key is stored in the session and handed to the push
// service, both as received and in the launch options. It is not broadcast: a second later nothing
// has been posted under kRudadIzareruReriru.
TEST_F(StartupTest, aLaunchFromANotificationKeepsThePayloadWithoutPostingIt) {
    const QVariantMap payload{
        {QStringLiteral("page"), QStringLiteral("order")},
        {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("新订单")}}}};
    AppDelegate delegate;
    EXPECT_TRUE(
        delegate.didFinishLaunchingWithOptions({{AppDelegate::kRemoteNotificationKey, payload}}));
    QVBUserInfo* info = QVBUserInfo::shareUserInfos();
    EXPECT_TRUE(info->islaunchFormNotifi());
    EXPECT_EQ(info->notificationParms(), payload);
    ASSERT_EQ(kit::PushService::shared().record().receivedNotifications.size(), 1);
    EXPECT_EQ(kit::PushService::shared().record().receivedNotifications.first(), payload);
    EXPECT_EQ(kit::PushService::shared()
                  .record()
                  .launchOptions.value(AppDelegate::kRemoteNotificationKey)
                  .toMap(),
              payload);
    advance(1);
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(StartupTest, launchOptionsWithoutADictionaryUnderTheKeyStoreNothing) {
    // The payload is taken only when the key holds a map, so no options, another key, a list or a
    // string leave the session and the push record empty.
    const QVariantMap cases[] = {
        {},
        {{QStringLiteral("UIApplicationLaunchOptionsURLKey"), QStringLiteral("qvb://x")}},
        {{AppDelegate::kRemoteNotificationKey, QVariantList{1, 2}}},
        {{AppDelegate::kRemoteNotificationKey, QStringLiteral("page=order")}},
    };
    for (const QVariantMap& options : cases) {
        *QVBUserInfo::shareUserInfos() = QVBUserInfo();
        // Session and push are reset per case so one case cannot leave stored state for the next.
        kit::PushService::shared().reset();
        AppDelegate delegate;
        EXPECT_TRUE(delegate.didFinishLaunchingWithOptions(options));
        EXPECT_FALSE(QVBUserInfo::shareUserInfos()->islaunchFormNotifi());
        EXPECT_TRUE(QVBUserInfo::shareUserInfos()->notificationParms().isEmpty());
        EXPECT_TRUE(kit::PushService::shared().record().receivedNotifications.isEmpty());
    }
}

// Versions compare as dot-separated numbers. Missing parts count as zero, so 8 equals 8.0, and 10
// beats 8 numerically. An extra part above zero wins, and text that is not a number sorts below
// 8.0.
TEST_F(StartupTest, versionsCompareNumberByNumber) {
    EXPECT_LT(AppDelegate::compareVersions(QStringLiteral("7.1.2"), QStringLiteral("8.0")), 0);
    EXPECT_EQ(AppDelegate::compareVersions(QStringLiteral("8"), QStringLiteral("8.0")), 0);
    EXPECT_GT(AppDelegate::compareVersions(QStringLiteral("10.3"), QStringLiteral("8.0")), 0);
    EXPECT_GT(AppDelegate::compareVersions(QStringLiteral("8.0.1"), QStringLiteral("8.0")), 0);
    EXPECT_LT(AppDelegate::compareVersions(QStringLiteral("unknown"), QStringLiteral("8.0")), 0);
}

// Below 8.0 the delegate registers the notification types directly, value 7, and registers no
// settings.
TEST_F(StartupTest, belowEightThePlainTypesAreRegistered) {
    AppDelegate delegate;
    delegate.setSystemVersion(QStringLiteral("7.1.2"));
    delegate.didFinishLaunchingWithOptions({});
    const auto& push = kit::PushService::shared().record();
    EXPECT_TRUE(push.registeredWithTypes);
    EXPECT_EQ(push.registeredTypes, 7);
    EXPECT_FALSE(push.registeredWithSettings);
    EXPECT_FALSE(push.logEnabled);
}

// From 8.0 on it registers settings instead, with the same types and one category. The category
// has an accept action that brings the app forward and a reject action run in the background,
// which needs authentication and is marked destructive.
TEST_F(StartupTest, fromEightOnTheSettingsWithOneCategoryAreRegistered) {
    for (const char* version : {"8.0", "10.3"}) {
        kit::PushService::shared().reset();
        AppDelegate delegate;
        delegate.setSystemVersion(QString::fromLatin1(version));
        delegate.didFinishLaunchingWithOptions({});
        const auto& push = kit::PushService::shared().record();
        EXPECT_FALSE(push.registeredWithTypes) << version;
        ASSERT_TRUE(push.registeredWithSettings) << version;
        EXPECT_EQ(push.settings.types, 7);
        ASSERT_EQ(push.settings.categories.size(), 1);
        const kit::NotificationCategory& category = push.settings.categories.first();
        EXPECT_EQ(category.identifier, "category1");
        ASSERT_EQ(category.actions.size(), 2);
        const kit::NotificationAction& accept = category.actions.at(0);
        EXPECT_EQ(accept.identifier, "action1_identifier");
        EXPECT_EQ(accept.title, "Accept");
        EXPECT_EQ(accept.activationMode, kit::NotificationAction::Activation::Foreground);
        const kit::NotificationAction& reject = category.actions.at(1);
        EXPECT_EQ(reject.identifier, "action2_identifier");
        EXPECT_EQ(reject.title, "Reject");
        EXPECT_EQ(reject.activationMode, kit::NotificationAction::Activation::Background);
        EXPECT_TRUE(reject.authenticationRequired);
        EXPECT_TRUE(reject.destructive);
    }
}

// After kTokenDelaySeconds the push service delivers the install token, which the session keeps as
// hex and announces once. A later delivery replaces it and announces again.
TEST_F(StartupTest, eachTokenDeliveryReplacesTheTokenAndAnnouncesIt) {
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    EXPECT_EQ(autoLoginPosts, 0);
    advance(kit::PushService::kTokenDelaySeconds);
    ASSERT_EQ(autoLoginPosts, 1);
    const QByteArray installToken = kit::PushService::installToken();
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->devicetoken(),
              QString::fromLatin1(installToken.toHex()));
    EXPECT_EQ(kit::PushService::shared().record().deviceTokens, QList<QByteArray>{installToken});

    // A 32-byte token built by the loop is delivered directly, and the session must then carry its
    // hex.
    QByteArray second(32, '\0');
    for (int i = 0; i < 32; ++i)
        second[i] = char(0xe0 + i % 16);
    delegate.didRegisterForRemoteNotificationsWithDeviceToken(second);
    EXPECT_EQ(autoLoginPosts, 2);
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->devicetoken(), QString::fromLatin1(second.toHex()));

    // A second launch with the same data folder gets the same token.
    kit::PushService::shared().reset();
    AppDelegate again;
    again.didFinishLaunchingWithOptions({});
    advance(1);
    // The count reaches three: the relaunch announces its token too.
    EXPECT_EQ(autoLoginPosts, 3);
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->devicetoken(),
              QString::fromLatin1(installToken.toHex()));
}

// deviceTokenText writes two lowercase hex digits per byte, so 32 bytes give 64. The bytes run i ×
// 8 + 7, so the first four are 7, 15, 23 and 31, written 070f171f, and the last two are 247 and
// 255, written f7ff.
TEST_F(StartupTest, tokenTextIsSixtyFourLowerCaseHexDigits) {
    QByteArray token;
    for (int i = 0; i < 32; ++i)
        token.append(char(i * 8 + 7));
    const QString text = AppDelegate::deviceTokenText(token);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(text).hasMatch())
        << qPrintable(text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("070f171f")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("f7ff")));
}

// A delivery that cannot be kept leaves the placeholder token in the session and posts nothing.
TEST_F(StartupTest, aFailedRegistrationKeepsThePlaceholderAndAnnouncesNothing) {
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    // A data folder that cannot exist: the install token cannot be kept.
    kit::Application::setDataDirectory(QStringLiteral("/dev/null/qvb"));
    // The folder is switched after launch but before the token delay runs out, so the failure
    // happens at delivery.
    advance(1);
    EXPECT_EQ(autoLoginPosts, 0);
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->devicetoken(),
              m_configuration.value(QStringLiteral("placeholderDeviceToken")).toString());
}

// The store file appears only when the app quits, and it is an SQLite database, whose file opens
// with the standard SQLite header text.
TEST_F(StartupTest, terminationLeavesTheStoreFile) {
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    const QString store = kit::Application::dataFile(QStringLiteral("___.sqlite"));
    EXPECT_FALSE(QFile::exists(store));
    delegate.applicationWillTerminate();
    EXPECT_TRUE(QFile::exists(store));
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(16).startsWith("SQLite format 3"));
}

// Nothing is ever written to the store: a quit that finds its file in place, owner-only, leaves it
// closed; one that finds it open to others opens it, which makes it owner-only again.
TEST_F(StartupTest, aQuitOpensTheStoreOnlyWhenItsFileIsMissingOrOpenToOthers) {
    const QString store = kit::Application::dataFile(QStringLiteral("___.sqlite"));
    {
        // Each delegate lives in its own block, so it is gone before the next quit runs.
        AppDelegate first;
        first.applicationWillTerminate();
        ASSERT_TRUE(QFile::exists(store));
    }
    {
        AppDelegate again;
        again.applicationWillTerminate();
        // With the file present and owner-only, the second quit opens no database connection.
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    }
    // Granting read to others makes the third quit open the store, and opening it takes that
    // access away again.
    QFile(store).setPermissions(QFile(store).permissions() | QFileDevice::ReadOther);
    AppDelegate opened;
    opened.applicationWillTerminate();
    EXPECT_NE(opened.managedObjectContext(), nullptr);
    EXPECT_FALSE(QFile(store).permissions() & QFileDevice::ReadOther);
}

// Qt's message handler is a plain function, so captured messages go to a global list that the test
// using it clears first.
QStringList g_messages;
void captureMessages(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_messages.append(message);
}

// When the store cannot be made under an impossible data folder, quitting logs one
// unresolved-error line and returns with no context.
TEST_F(StartupTest, aStoreThatCannotBeMadeIsLoggedAndTerminationGoesOn) {
    AppDelegate delegate;
    kit::Application::setDataDirectory(QStringLiteral("/dev/null/qvb"));
    g_messages.clear();
    // The handler is installed only around the quit and the previous one is put back, so other
    // tests log as usual.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    delegate.applicationWillTerminate();
    qInstallMessageHandler(previous);
    EXPECT_EQ(delegate.managedObjectContext(), nullptr);
    ASSERT_FALSE(g_messages.isEmpty());
    const QString& logged = g_messages.last();
    // The last message must hold the prefix, the error domain, the code and both descriptions.
    EXPECT_TRUE(logged.startsWith(QStringLiteral("Unresolved error "))) << qPrintable(logged);
    EXPECT_TRUE(logged.contains(QStringLiteral("YOUR_ERROR_DOMAIN")));
    EXPECT_TRUE(logged.contains(QStringLiteral("9999")));
    EXPECT_TRUE(
        logged.contains(QStringLiteral("Failed to initialize the application's saved data")));
    EXPECT_TRUE(logged.contains(
        QStringLiteral("There was an error creating or loading the application's saved data.")));
}

// After launch the push service listens for other processes. sendToRunningApp finds the app
// through its data folder and delivers a JSON payload, which is posted to observers and recorded
// without an automatic alert.
TEST_F(StartupTest, aPushFromAnotherProcessReachesTheRunningApp) {
    AppDelegate delegate;
    delegate.didFinishLaunchingWithOptions({});
    ASSERT_TRUE(kit::PushService::shared().isListening());
    QString error;
    ASSERT_TRUE(kit::PushService::sendToRunningApp(
        kit::Application::dataDirectory(), R"({"aps":{"alert":"您有新的返现"},"page":"feedback"})",
        &error))
        << qPrintable(error);
    // Delivery crosses processes, so the test waits on the event loop instead of moving the manual
    // clock.
    ASSERT_TRUE(support::waitFor([this] { return !received.isEmpty(); }));
    EXPECT_EQ(received.first().value(QStringLiteral("page")).toString(), "feedback");
    EXPECT_EQ(received.first()
                  .value(QStringLiteral("aps"))
                  .toMap()
                  .value(QStringLiteral("alert"))
                  .toString(),
              QStringLiteral("您有新的返现"));
    const auto& push = kit::PushService::shared().record();
    EXPECT_FALSE(push.autoAlert);
    ASSERT_EQ(push.receivedNotifications.size(), 1);

    // A payload that is not a JSON object is refused, and a folder with no running app fails with
    // an error that says so.
    EXPECT_FALSE(
        kit::PushService::sendToRunningApp(kit::Application::dataDirectory(), "[1,2]", &error));
    EXPECT_FALSE(
        kit::PushService::sendToRunningApp(QStringLiteral("/nonexistent/qvb-data"), "{}", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no app is running")));
}

// The root controller is a navigation stack whose single and top entry is the main tab bar
// controller.
TEST(RootContentTest, theWindowRootIsANavigationStackOverTheTabBar) {
    kit::Window window;
    auto* root = new RootViewController;
    window.setContent(root);
    window.show();
    ASSERT_EQ(root->viewControllers().size(), 1);
    EXPECT_EQ(root->viewControllers().constFirst(), root->mainTabBarController());
    EXPECT_EQ(root->topViewController(), root->mainTabBarController());
    // The request layer finds the expiry alert's delegate as the key window's root.
    EXPECT_EQ(dynamic_cast<kit::AlertViewDelegate*>(window.content()), root);
}

} // namespace

namespace {

// Each analytics call appends one JSON line with an event field to the log. The log is removed
// first, so the three calls give exactly three lines.
TEST(AnalyticsTest, reportsAreAppendedToTheLogInTheDataFolder) {
    QFile::remove(kit::AnalyticsService::logPath());
    kit::AnalyticsService& analytics = kit::AnalyticsService::shared();
    analytics.reset();
    analytics.start(QStringLiteral("key"), 1, QString());
    analytics.signIn(QStringLiteral("42"));
    EXPECT_EQ(analytics.record().signedInUser, "42");
    analytics.signOff();
    EXPECT_TRUE(analytics.record().signedInUser.isEmpty());

    QFile log(kit::AnalyticsService::logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    QStringList events;
    for (const QByteArray& line : lines)
        events.append(
            QJsonDocument::fromJson(line).object().value(QStringLiteral("event")).toString());
    EXPECT_EQ(events, (QStringList{QStringLiteral("start"), QStringLiteral("signIn"),
                                   QStringLiteral("signOff")}));
    // The sign-in line carries the user id as a JSON string.
    EXPECT_TRUE(lines.at(1).contains("\"42\""));
}

} // namespace
