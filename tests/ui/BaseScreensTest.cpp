/*
 * Drives the app's base screens in a real navigation stack on the test clock. Each screen logs its
 * lifecycle steps to a shared list, and the tests push, pop, present and tap the bar, advancing
 * the clock 0.4 s to finish each animation before reading the log. The fixture builds a shown
 * window with a Home root for every test. Other tests cover the bar's delegate and callbacks, its
 * gradient, the status overlay, a web page loading or failing against a local server, and screens
 * registered by identifier.
 */
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

namespace {

// Runs pending deleteLater calls at once, so a QPointer to a popped screen turns null without a
// turn of the event loop.
void collectGarbage() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Screen : public BaseViewController {
public:
    // The log belongs to the fixture and must outlive every screen that writes to it. The name
    // doubles as the object name, which the identifier test reads back.
    Screen(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log) {
        setObjectName(m_name);
    }
    // Each override calls the base first and then logs "name:step", so the log shows the order in
    // which the navigation controller runs these steps.
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        naviBar()->setTitle(m_name);
        naviBar()->setBackTitle(QStringLiteral("返回"));
        m_log->append(m_name + QStringLiteral(":load"));
    }
    void viewWillAppear(bool animated) override {
        BaseViewController::viewWillAppear(animated);
        m_log->append(m_name + QStringLiteral(":willAppear"));
    }
    void viewDidAppear(bool animated) override {
        BaseViewController::viewDidAppear(animated);
        m_log->append(m_name + QStringLiteral(":didAppear"));
    }
    void viewWillDisappear(bool animated) override {
        BaseViewController::viewWillDisappear(animated);
        m_log->append(m_name + QStringLiteral(":willDisappear"));
    }
    void viewDidDisappear(bool animated) override {
        BaseViewController::viewDidDisappear(animated);
        m_log->append(m_name + QStringLiteral(":didDisappear"));
    }

private:
    QString m_name;
    QStringList* m_log;
};

// A screen that answers both bar taps itself.
class AnsweringScreen : public Screen, public BasenavigationDelegate {
public:
    using Screen::Screen;
    void viewDidLoad() override {
        Screen::viewDidLoad();
        // The bar's delegate is set only after the base has loaded the view.
        naviBar()->setDelegate(this);
    }
    void backBtnClick() override { ++backs; }
    void detailBtnClick() override { ++details; }
    int backs = 0;
    int details = 0;
};

// A screen that answers only the detail button, as most of the app's screens do.
class DetailOnlyScreen : public Screen, public BasenavigationDelegate {
public:
    using Screen::Screen;
    void viewDidLoad() override {
        Screen::viewDidLoad();
        naviBar()->setDelegate(this);
        // The detail button gets a title and is shown, so a test can find it by its text. No
        // backBtnClick of its own is given, and the back-button test depends on that.
        naviBar()->setDetailTitle(QStringLiteral("保存"));
        naviBar()->setHiddenDetailBtn(false);
    }
    void detailBtnClick() override { ++details; }
    int details = 0;
};

class BaseScreensTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>();
        root = new Screen(QStringLiteral("Home"), &log);
        navigation = new kit::NavigationController(root);
        window->setContent(navigation);
        window->show();
        // Cleared last, because building and showing the root logs its own steps, and no test
        // checks those.
        log.clear();
    }
    void TearDown() override {
        // The window goes first, taking its screens with it, and only then the peer they may still
        // be talking to. The overlay is reached through a static current(), so it is dismissed
        // here to keep it from carrying into the next test.
        window.reset();
        peer.reset();
        kit::StatusOverlay::dismiss();
        ClockTest::TearDown();
    }
    QStringList takeLog() {
        QStringList out = log;
        log.clear();
        return out;
    }
    // Pushes with animation, runs the clock past the 0.4 s transition and drops the push's log.
    // The screen comes back so the test starts from a settled stack.
    template <typename T> T* pushed(T* screen) {
        navigation->pushViewController(screen, true);
        advance(0.4);
        log.clear();
        return screen;
    }

    static bool overlayShowing() {
        // Both checks are needed, so a current overlay that is hidden counts as not showing.
        return kit::StatusOverlay::current() && kit::StatusOverlay::current()->isVisible();
    }
    bool showsText(const QString& text) const {
        return support::visibleTexts(window.get()).contains(text);
    }

    QStringList log;
    std::unique_ptr<kit::Window> window;
    std::unique_ptr<support::ApiPeer> peer;
    kit::NavigationController* navigation = nullptr;
    Screen* root = nullptr;
};

TEST_F(BaseScreensTest, TheBarSitsOnTopAndTheBackButtonPopsTheScreen) {
    QPointer<Screen> detail = new Screen(QStringLiteral("Detail"), &log);
    navigation->pushViewController(detail, true);
    // An animated push logs the load and both will-steps at once, while the did-steps wait for the
    // clock.
    EXPECT_EQ(takeLog(), (QStringList{"Detail:load", "Home:willDisappear", "Detail:willAppear"}));
    advance(0.4);
    EXPECT_EQ(takeLog(), (QStringList{"Home:didDisappear", "Detail:didAppear"}));
    BaseNavigationBar* bar = detail->naviBar();
    // A height of 64 matches the top offset of the web view checked further down.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, window->width(), 64));
    EXPECT_EQ(bar->title_label->text(), QStringLiteral("Detail"));
    EXPECT_TRUE(bar->back_btn->isVisible());
    EXPECT_FALSE(bar->detail_btn->isVisible());

    support::tap(bar->back_btn);
    EXPECT_EQ(takeLog(), (QStringList{"Detail:willDisappear", "Home:willAppear"}));
    advance(0.4);
    EXPECT_EQ(takeLog(), (QStringList{"Detail:didDisappear", "Home:didAppear"}));
    // The popped screen is freed by deleteLater, so the pointer is only null after collectGarbage.
    collectGarbage();
    EXPECT_TRUE(detail.isNull());
}

TEST_F(BaseScreensTest, TheBackTextAloneNeverPops) {
    auto* detail = pushed(new Screen(QStringLiteral("Detail"), &log));
    // back_title is a widget separate from back_btn. With no delegate, tapping it alone changes
    // neither the stack nor the log.
    support::tap(detail->naviBar()->back_title);
    advance(0.4);
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(BaseScreensTest, ADragFromTheLeftEdgePopsTheScreen) {
    QPointer<Screen> detail = pushed(new Screen(QStringLiteral("Detail"), &log));
    // A press 4 px from the left edge, moved in 30 px steps up to 244 (4 + 8 × 30), makes a swipe
    // that pops the screen.
    QTest::mousePress(detail, Qt::LeftButton, {}, QPoint(4, 400));
    for (int x = 4; x <= 244; x += 30)
        QTest::mouseMove(detail, QPoint(x, 400));
    QTest::mouseRelease(detail, Qt::LeftButton, {}, QPoint(244, 400));
    advance(0.4);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(takeLog(), (QStringList{"Detail:willDisappear", "Home:willAppear",
                                      "Detail:didDisappear", "Home:didAppear"}));
}

TEST_F(BaseScreensTest, TheBackButtonDismissesAPresentedScreen) {
    auto* sheet = new Screen(QStringLiteral("Sheet"), &log);
    root->presentViewController(sheet, true);
    advance(0.4);
    // Unlike a push, presenting logs Home's willDisappear before the sheet loads.
    EXPECT_EQ(takeLog(), (QStringList{"Home:willDisappear", "Sheet:load", "Sheet:willAppear",
                                      "Home:didDisappear", "Sheet:didAppear"}));
    support::tap(sheet->naviBar()->back_btn);
    advance(0.4);
    EXPECT_EQ(takeLog(), (QStringList{"Sheet:willDisappear", "Home:willAppear",
                                      "Sheet:didDisappear", "Home:didAppear"}));
    // On a presented screen the back button dismisses the screen rather than popping it, and
    // afterwards nothing is presented.
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(BaseScreensTest, AScreenThatAnswersBackTapsIsNeverPoppedByTheBar) {
    auto* screen = pushed(new AnsweringScreen(QStringLiteral("Mine"), &log));
    BaseNavigationBar* bar = screen->naviBar();
    bar->setHiddenDetailBtn(false);
    support::tap(bar->back_btn);
    support::tap(bar->back_title);
    support::tap(bar->detail_btn);
    advance(0.4);
    // The arrow and the back text both reach backBtnClick, which makes backs 2, and the stack
    // stays as it was.
    EXPECT_EQ(screen->backs, 2);
    EXPECT_EQ(screen->details, 1);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(BaseScreensTest, AScreenAnsweringOnlyTheDetailButtonIsStillPoppedByTheBackButton) {
    QPointer<DetailOnlyScreen> screen = pushed(new DetailOnlyScreen(QStringLiteral("Edit"), &log));
    BaseNavigationBar* bar = screen->naviBar();
    // The detail button is found by its title, as a user would find it.
    support::tap(support::findByText(bar, QStringLiteral("保存")));
    EXPECT_EQ(screen->details, 1);
    support::tap(bar->back_title);
    // Without a backBtnClick of its own, the back text does nothing here, while the back button
    // below still pops the screen.
    EXPECT_EQ(navigation->topViewController(), screen);
    support::tap(bar->back_btn);
    advance(0.4);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(BaseScreensTest, HidingTheArrowKeepsTheBackTextAndMovesItLeft) {
    auto* screen = pushed(new AnsweringScreen(QStringLiteral("Mine"), &log));
    BaseNavigationBar* bar = screen->naviBar();
    const int before = bar->back_title->x();
    bar->setHiddenBackBtnImage(true);
    // Hiding only the arrow image moves the back text 30 px to the left.
    EXPECT_EQ(bar->back_title->x(), before - 30);
    bar->setHiddenBackBtn(true);
    EXPECT_FALSE(bar->back_btn->isVisible());
    // Once the back button is hidden, its text stays shown and taps on it still reach the
    // delegate.
    EXPECT_TRUE(bar->back_title->isVisible());
    support::tap(bar->back_title);
    EXPECT_EQ(screen->backs, 1);
}

TEST_F(BaseScreensTest, TheBarIsDrawnWithTheRedToOrangeGradient) {
    const QImage image = root->naviBar()->grab().toImage();
    // Pixels one in from each edge at y 5 are taken as the two ends of the gradient. At the right
    // end only green and blue are checked, each within a few units.
    const QColor left = image.pixelColor(1, 5);
    const QColor right = image.pixelColor(image.width() - 2, 5);
    EXPECT_NEAR(left.red(), 244, 2);
    EXPECT_NEAR(left.green(), 91, 3);
    EXPECT_NEAR(left.blue(), 80, 2);
    EXPECT_NEAR(right.green(), 165, 3);
    EXPECT_NEAR(right.blue(), 80, 2);
}

TEST_F(BaseScreensTest, LeavingAScreenTakesTheStatusOverlayAway) {
    pushed(new Screen(QStringLiteral("Detail"), &log));
    kit::StatusOverlay::showWithStatus(QStringLiteral("正在加载..."));
    ASSERT_TRUE(overlayShowing());
    // Pushing without animation takes the overlay away at once, with no clock advance, and so does
    // the pop below.
    navigation->pushViewController(new Screen(QStringLiteral("More"), &log), false);
    EXPECT_FALSE(overlayShowing());
    kit::StatusOverlay::showWithStatus(QStringLiteral("正在加载..."));
    navigation->popViewControllerAnimated(false);
    EXPECT_FALSE(overlayShowing());
}

TEST_F(BaseScreensTest, AWebPageShowsTheOverlayWhileLoading) {
    peer = std::make_unique<support::ApiPeer>();
    support::ApiPeer::Reply reply;
    reply.body = "<html><body><p>用户协议正文</p></body></html>";
    reply.contentType = "text/html; charset=utf-8";
    // Held until the overlay has been seen: a fast answer would take it away first.
    HeldAnswer held;
    // The handler holds its reply until release(), so the overlay can still be checked while the
    // page waits.
    peer->on("/html5/forapp/xy_user.html", held.handler(reply));
    auto* page = new BaseHtmlViewController;
    page->setHtmlUrl(peer->url("html5/forapp/xy_user.html"));
    page->setHtmlTitle(QStringLiteral("用户协议"));
    navigation->pushViewController(page, true);
    advance(0.4);
    EXPECT_EQ(page->naviBar()->title_label->text(), QStringLiteral("用户协议"));
    // The web view fills the window below the 64 px bar.
    EXPECT_EQ(page->webView()->geometry(), QRect(0, 64, window->width(), window->height() - 64));
    EXPECT_TRUE(overlayShowing());
    EXPECT_EQ(kit::StatusOverlay::current()->status(), QStringLiteral("正在加载..."));
    held.release();
    // The answer arrives through the real event loop, so waitFor is used here rather than the test
    // clock.
    ASSERT_TRUE(support::waitFor([&] { return !overlayShowing(); }));
    EXPECT_TRUE(page->webView()->pageText().contains(QStringLiteral("用户协议正文")));
    EXPECT_FALSE(showsText(QStringLiteral("加载失败")));
}

TEST_F(BaseScreensTest, AWebPageThatFailsShowsTheFailureToastAndStaysEmpty) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // A port is taken and then freed, so nothing listens on it and the page's request is refused.
    probe.close();
    auto* page = new BaseHtmlViewController;
    page->setHtmlUrl(QStringLiteral("http://127.0.0.1:%1/html5/forapp/xy_user.html").arg(port));
    page->setHtmlTitle(QStringLiteral("用户协议"));
    pushed(page);
    ASSERT_TRUE(support::waitFor([&] { return showsText(QStringLiteral("加载失败")); }));
    // The failure takes the overlay away, and the page stays empty and on top of the stack.
    EXPECT_FALSE(overlayShowing());
    EXPECT_TRUE(page->webView()->pageText().isEmpty());
    EXPECT_EQ(navigation->topViewController(), page);
    advance(2.0); // the toast lasts 1.5 s
    EXPECT_FALSE(showsText(QStringLiteral("加载失败")));
}

} // namespace

// Callbacks set on the bar are stored and can be read back and called. Once a delegate is set,
// though, taps reach the delegate alone, so calls stays at 1 after the taps.
TEST_F(BaseScreensTest, TheBarKeepsItsCallbacksButTapsGoToTheDelegateAlone) {
    auto* detail = pushed(new AnsweringScreen(QStringLiteral("Detail"), &log));
    int calls = 0;
    detail->naviBar()->setBack([&] { ++calls; });
    detail->naviBar()->setDetail([&] { ++calls; });
    // back() is only checked for being set, while detail() is called directly, which is what makes
    // calls 1.
    ASSERT_TRUE(detail->naviBar()->back());
    detail->naviBar()->detail()();
    EXPECT_EQ(calls, 1);
    detail->naviBar()->setDetailTitle(QStringLiteral("保存"));
    detail->naviBar()->setHiddenDetailBtn(false);
    support::tap(detail->naviBar()->back_btn);
    support::tap(detail->naviBar()->detail_btn);
    EXPECT_EQ(detail->backs, 1);
    EXPECT_EQ(detail->details, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(BaseScreensTest, ScreensComeByTheirIdentifierOnceRegistered) {
    // An identifier that was never registered gives null.
    EXPECT_EQ(BaseViewController::controllerWithIdentifier(QStringLiteral("Detail")), nullptr);
    BaseViewController::registerController(
        QStringLiteral("Detail"), [this] { return new Screen(QStringLiteral("Detail"), &log); });
    // The base class is registered under its own name, which is what
    // controller<BaseViewController>() looks up.
    BaseViewController::registerController(QStringLiteral("BaseViewController"),
                                           [] { return new BaseViewController; });
    std::unique_ptr<kit::ViewController> made(
        BaseViewController::controllerWithIdentifier(QStringLiteral("Detail")));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->objectName(), "Detail");
    // Each call makes a new screen.
    std::unique_ptr<kit::ViewController> again(
        BaseViewController::controllerWithIdentifier(QStringLiteral("Detail")));
    EXPECT_NE(again.get(), made.get());
    // The class's own name is its identifier.
    std::unique_ptr<BaseViewController> own(BaseViewController::controller<BaseViewController>());
    EXPECT_TRUE(own);
    // An empty factory unregisters its name, which also keeps the registry from carrying into
    // later tests.
    BaseViewController::registerController(QStringLiteral("Detail"), {});
    BaseViewController::registerController(QStringLiteral("BaseViewController"), {});
    EXPECT_EQ(BaseViewController::controllerWithIdentifier(QStringLiteral("Detail")), nullptr);
}
