#pragma once

#include "DemoStore.h"
#include "DemoUser.h"
#include "PasswordThrottle.h"
#include "SandboxServer.h"
#include "SmsCodes.h"

#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "account/mine/MineViewController.h"
#include "app/RootViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/TableView.h"
#include "kit/network/HttpTransport.h"
#include "kit/network/RemoteImageLoader.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/Window.h"
#include "kit/text/TextField.h"
#include "net/HttpClient.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "support/RootWindow.h"
#include "support/ServerSettings.h"
#include "ui/HomeVerticalBtn.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/withdrawal/MyWithDrawalView.h"
#include "wallet/withdrawal/WithDrawalTableViewCell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>

// How the app sent each request to a path that changed the sandbox's state. Such a request must
// go as a change: sent once, with its guard, its stored effect kept when its screen has gone.
// The paths below change the sandbox but go as reads on purpose.
class SentKinds {
public:
    static const std::map<QString, QString>& deliberateReads() {
        static const std::map<QString, QString> reads{
            {QStringLiteral("user/login"),
             QStringLiteral("the login screen's login and the automatic login: a login left "
                            "before its answer logs nobody in, so the answer is the screen's "
                            "alone (the login after a registration goes as a change)")},
            {QStringLiteral("user/getQiniuToken"),
             QStringLiteral("the upload token: answered the same every time, asked again at no "
                            "cost")},
            {QStringLiteral("user/message/get"), seenOnPageOne()},
            {QStringLiteral("user/wallet/feedback/get"), seenOnPageOne()},
            {QStringLiteral("user/wallet/withdraw/get"), seenOnPageOne()},
            {QStringLiteral("upload"),
             QStringLiteral("the cloud upload: the same bytes under the same key store the same "
                            "file, and the save that follows is the change")},
        };
        return reads;
    }

    static QString seenOnPageOne() {
        return QStringLiteral("a list's first page marks its records seen: the same however "
                              "often it is read, and the list is its screen's alone");
    }

    void start(sandbox::DemoStore& store) {
        clear();
        store.setChangeWatch([this](const QString& path) {
            std::lock_guard lock(m_mutex);
            m_changing.insert(path);
        });
        const QString base = HttpClient::fullUrlWith(QString());
        HttpClient::setWatch([this, base](const QString& url, RequestKind kind) {
            if (!url.startsWith(base))
                return;
            std::lock_guard lock(m_mutex);
            m_sent[url.mid(base.size())].insert(kind);
            m_log.append(url.mid(base.size()));
        });
    }
    void stop(sandbox::DemoStore& store) {
        store.setChangeWatch({});
        HttpClient::setWatch({});
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_changing.clear();
        m_sent.clear();
        m_log.clear();
    }
    // The path of every request the app sent through the request layer, in order.
    QStringList sentPaths() const {
        std::lock_guard lock(m_mutex);
        return m_log;
    }
    // Each path that changed the sandbox and went as a read or around the request layer, with
    // how it went; empty when every such path went as a change.
    QStringList wrongKinds() const {
        std::lock_guard lock(m_mutex);
        QStringList wrong;
        for (const QString& path : m_changing) {
            if (deliberateReads().count(path))
                continue;
            const auto sent = m_sent.find(path);
            if (sent == m_sent.end())
                wrong << path + QStringLiteral(" (not through the request layer)");
            else if (sent->second.count(RequestKind::Read))
                wrong << path + QStringLiteral(" (sent as a read)");
        }
        return wrong;
    }

private:
    mutable std::mutex m_mutex;
    std::set<QString> m_changing;
    std::map<QString, std::set<RequestKind>> m_sent;
    QStringList m_log;
};

// The real app window with its root navigation, talking over loopback HTTP to the sandbox server,
// which runs in this process on a free port for the whole test program. App timers follow the
// manual clock; answers arrive through the real event loop.
class EndToEndTest : public support::RootWindowTest {
protected:
    static void SetUpTestSuite() {
        s_dataDir = std::make_unique<QTemporaryDir>();
        sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
        config.port = 0;
        config.dataDir = s_dataDir->path();
        config.clock = [] { return QDateTime::currentMSecsSinceEpoch() + s_sandboxSkew.load(); };
        s_server = std::make_unique<sandbox::SandboxServer>(config);
        QString error;
        if (!s_server->start(&error)) {
            s_server.reset();
            FAIL() << "the sandbox did not start: " << error.toStdString();
        }
    }
    static void TearDownTestSuite() {
        if (s_server)
            s_server->stop();
        s_server.reset();
        s_dataDir.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(s_server) << "no sandbox";
        // Each test comes a minute after the last on the sandbox's time, as a customer trying
        // again would: a code asked or a run of wrong passwords in one test holds no later one
        // back, whichever tests run together in one program.
        s_sandboxSkew += qint64(std::max(sandbox::SmsCodes::resendSeconds,
                                         sandbox::PasswordThrottle::waitSeconds) +
                                1) *
                         1000;
        RootWindowTest::SetUp();
        const QString host = serverRoot();
        m_settings.pointAt(
            host,
            {{QStringLiteral("routeServiceUrl"), host + QStringLiteral("route/driving")},
             {QStringLiteral("defaultPictureUrl"), host + QStringLiteral("images/default.png")},
             {QStringLiteral("uploadUrl"), host + QStringLiteral("upload")}});
        sentKinds.start(store());
        openRoot(screenSize());
    }
    // The phone screen the app runs on.
    virtual QSize screenSize() const { return QSize(375, 667); }

    void TearDown() override {
        // Every flow of these tests: whatever changed the sandbox went as a change.
        EXPECT_EQ(sentKinds.wrongKinds().join("; ").toStdString(), "");
        closeRoot();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Kept-alive connections would hold the server's workers until they time out.
        kit::HttpTransport::sharedManager()->clearConnectionCache();
        kit::RemoteImageLoader::shared()->network()->clearConnectionCache();
        sentKinds.stop(store());
        m_settings.restore();
        RootWindowTest::TearDown();
    }

    sandbox::DemoStore& store() { return s_server->store(); }
    // The demo account as the sandbox holds it now.
    sandbox::DemoUser demoUser() {
        std::lock_guard lock(store().mutex());
        return *store().user(kDemoPhone);
    }
    // For a test that changes the demo account: kept once SetUp is done, and put back before
    // TearDown with no login of it left in the app, so that the other tests of this program find
    // it as it was.
    void keepDemoAccount() { m_keptDemoAccount = demoUser(); }
    void putBackDemoAccount() {
        {
            std::lock_guard lock(store().mutex());
            *store().user(kDemoPhone) = m_keptDemoAccount;
        }
        LoginSettings::removePassword();
        *QVBUserInfo::shareUserInfos() = QVBUserInfo();
    }
    static int sandboxPort() { return s_server ? s_server->port() : 0; }
    // Where the app finds the sandbox: the sandbox itself, or something a test puts before it.
    virtual QString serverRoot() const { return support::loopbackUrl(s_server->port()); }

    template <class Screen> Screen* push(Screen* screen) {
        root->pushViewController(screen, true);
        advance(0.4);
        return screen;
    }
    template <class Screen> Screen* top() const {
        return qobject_cast<Screen*>(root->topViewController());
    }

    QStringList shown() const { return support::visibleTexts(window.get()); }
    bool isShown(const QString& text) const { return shown().contains(text); }
    bool isShownPart(const QString& part) const {
        for (const QString& text : shown())
            if (text.contains(part))
                return true;
        return false;
    }
    // Runs the app (event loop and, in small steps, the manual clock so that animations end)
    // until pred holds with no screen sliding (a finger's next tap would be lost in a slide), or
    // a real-time limit passes.
    bool until(const std::function<bool()>& pred, int limitMs = 8000) {
        return support::waitFor(
            [&] {
                advance(0.05);
                return pred() && !sliding();
            },
            limitMs);
    }
    bool sliding() const {
        const auto stacks = window->findChildren<kit::NavigationController*>();
        return std::any_of(
            stacks.begin(), stacks.end(),
            [](const kit::NavigationController* stack) { return stack->isTransitioning(); });
    }
    bool untilShown(const QString& text, int limitMs = 8000) {
        return until([&] { return isShown(text); }, limitMs);
    }
    // The HTTP status of a GET of the address (pictures, pages), 0 when nothing answers.
    static int statusOf(const QString& address) {
        const QUrl url(address);
        httplib::Client client(url.host().toStdString(), url.port(80));
        client.set_read_timeout(5, 0);
        const auto res = client.Get(url.path(QUrl::FullyEncoded).toStdString());
        return res ? res->status : 0;
    }
    QString shownList() const { return shown().join(QStringLiteral(" | ")); }

    // As a finger does, waits for a sliding screen to come to rest: the navigation takes no
    // taps meanwhile.
    void restSlides() {
        until([] { return true; });
    }
    void tapNamed(const QString& name) {
        restSlides();
        QWidget* widget = support::findByName(window.get(), name);
        ASSERT_NE(widget, nullptr)
            << name.toStdString() << " not visible; shown: " << shownList().toStdString();
        support::tap(widget);
        clock->flush();
    }
    // The alert on screen that asks something, or none.
    kit::AlertView* alert() const { return support::alertWithButtons(window.get()); }
    // Waits for such an alert and taps its button of title.
    void answerAlert(const QString& title) {
        ASSERT_TRUE(until([&] { return alert() != nullptr; })) << shownList().toStdString();
        support::tap(support::findByText(alert(), title));
        clock->flush();
    }
    void tapText(const QString& text) {
        restSlides();
        QWidget* widget = support::findByText(window.get(), text);
        ASSERT_NE(widget, nullptr)
            << text.toStdString() << " not visible; shown: " << shownList().toStdString();
        support::tap(widget);
        clock->flush();
    }
    // The cell of a row of a table, or none when the row shows no cell of that kind.
    template <class Cell> static Cell* rowOf(kit::TableView* table, int row) {
        return qobject_cast<Cell*>(table->cellForRowAtIndexPath({0, row}));
    }
    // Taps the middle of a row, scrolled into the middle of the table first, as a finger would.
    void tapRowAt(kit::TableView* table, int row) {
        table->scrollToRowAtIndexPath({0, row}, kit::TableView::ScrollPosition::Middle, false);
        const QPointF point =
            table->rectForRowAtIndexPath({0, row}).center() - table->contentOffset();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, point.toPoint());
        clock->flush();
    }
    // Taps until the next screen is on top (the navigation ignores taps during a transition).
    void back() {
        const int depth = int(root->viewControllers().size());
        tapNamed(QStringLiteral("back_btn"));
        EXPECT_TRUE(until([&] { return int(root->viewControllers().size()) < depth; }));
        advance(0.5);
    }

    // A customer who has used the app before (no guide) and is logged out, with no password
    // stored for an automatic login. Runs before SetUp, which makes the root screen.
    static void startLoggedOut() {
        kit::UserDefaults::standardUserDefaults().setObject(QStringLiteral("1"),
                                                            QStringLiteral("isFirstLaunch"));
        LoginSettings::removePassword();
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
    }
    // The Mine tab of a logged-out customer: the login screen slides in instead.
    LoginViewController* openLogin() {
        support::tap(root->mainTabBarController()->tabButton(2));
        advance(0.5);
        auto* stack = qobject_cast<kit::NavigationController*>(
            root->mainTabBarController()->viewControllers().value(0)->presentedViewController());
        return stack ? qobject_cast<LoginViewController*>(stack->topViewController()) : nullptr;
    }
    // Types the number and password into the login screen and logs in; returns once logged in.
    void submitLogin(LoginViewController* login, const QString& phone, const QString& password) {
        ASSERT_TRUE(login) << shownList().toStdString();
        login->user_tf->clear();
        support::type(login->user_tf, phone);
        support::type(login->password_tf, password);
        tapText(QStringLiteral("登录"));
        ASSERT_TRUE(until([] { return QVBUserInfo::shareUserInfos()->currentLogined(); }))
            << shownList().toStdString();
    }
    // As a customer does: the Mine tab of a logged-out customer brings the login screen, where
    // the account logs in. Returns once the login screen has gone, on the tab it came from.
    void logInThroughTheLoginScreen(const QString& phone, const QString& password) {
        kit::TabBarController* tabs = root->mainTabBarController();
        submitLogin(openLogin(), phone, password);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            until([&] { return !tabs->viewControllers().value(0)->presentedViewController(); }));
        advance(1);
        ASSERT_FALSE(QVBUserInfo::shareUserInfos()->token().isEmpty());
    }
    // The Mine tab of a logged-in customer, by a tap on its button.
    void openMineTab() {
        support::tap(root->mainTabBarController()->tabButton(2));
        clock->flush();
        ASSERT_EQ(root->mainTabBarController()->selectedIndex(), 2);
    }
    MineViewController* mine() const {
        return qobject_cast<MineViewController*>(
            root->mainTabBarController()->viewControllers().value(2));
    }
    bool mineOnTop() const { return top<kit::TabBarController>() != nullptr; }
    // One of the Mine tab's items, by a tap on it.
    void chooseItem(MineViewController::Item item) {
        support::tap(mine()->items.at(item));
        clock->flush();
    }
    // The bank card row of the Mine tab's withdrawal page.
    WithDrawalTableViewCell* cardRow() const {
        return rowOf<WithDrawalTableViewCell>(mine()->myWithDrawalView->tableView, 0);
    }
    // Fills an address form for the recipient name: the region the picker starts on, one street,
    // a postal code and a phone.
    void fillAddress(EditShippingAddressViewController* form, const QString& name) {
        support::type(form->shippingPersonTF, name);
        form->provincesTF->setFocus();
        form->shippingPersonTF->setFocus(); // leaving the region field fills it in
        support::type(form->detailAddressTF, QStringLiteral("东直门内大街1号"));
        support::type(form->ZipCodeTF, QStringLiteral("100007"));
        support::type(form->phoneTF, QStringLiteral("13700137000"));
    }

    // A finger drag on a widget by dy points (positive pulls down), released at the end.
    void drag(QWidget* viewport, int dy) {
        const QPoint start(viewport->width() / 2, dy > 0 ? 60 : viewport->height() - 60);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            const QPointF pos(start.x(), start.y() + dy * i / steps);
            QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
        }
        advance(0.5);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, dy));
        clock->flush();
    }

    SentKinds sentKinds;
    // The sandbox's demo account.
    static inline const QString kDemoPhone = QStringLiteral("13800138000");

private:
    static inline std::unique_ptr<QTemporaryDir> s_dataDir;
    static inline std::unique_ptr<sandbox::SandboxServer> s_server;
    static inline std::atomic<qint64> s_sandboxSkew{0};
    support::ServerSettings m_settings;
    sandbox::DemoUser m_keptDemoAccount;
};
