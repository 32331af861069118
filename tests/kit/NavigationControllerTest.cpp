/*
 * Drives kit::NavigationController, modal presentation and kit::TabBarController inside a
 * kit::Window, with ScreenProbe screens that append "name:event" to a shared log. Time moves only
 * through ClockTest's advance. The tests read the log when a slide starts and again once it is
 * over, which the first test shows happens by 0.35 s. Popped and dismissed screens are gone only
 * after deferred-delete events are delivered, which collectGarbage forces so that a QPointer shows
 * the deletion.
 */
#include "kit/screens/NavigationController.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "support/ScreenProbe.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

void collectGarbage() {
    // Delivers pending DeferredDelete events for every object right away, since the test does not
    // run an event loop that would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class NavigationTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>();
        // Every probe writes to the fixture's log, and takeLog returns and clears it, so each
        // check sees only the events since the last one.
        root = new ScreenProbe("A", &log);
        navigation = new kit::NavigationController(root);
        window->setContent(navigation);
        window->show();
    }
    void TearDown() override {
        window.reset();
        ClockTest::TearDown();
    }
    QStringList takeLog() {
        QStringList out = log;
        log.clear();
        return out;
    }
    void drag(QWidget* on, int fromX, int toX) {
        // Presses at y 300, moves in 20-pixel steps from fromX, and releases at toX even when toX
        // is off that grid.
        QTest::mousePress(on, Qt::LeftButton, {}, QPoint(fromX, 300));
        for (int x = fromX; x <= toX; x += 20)
            QTest::mouseMove(on, QPoint(x, 300));
        QTest::mouseRelease(on, Qt::LeftButton, {}, QPoint(toX, 300));
    }

    QStringList log;
    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;
    ScreenProbe* root = nullptr;
};

TEST_F(NavigationTest, PushAndPopRunTheLifecycleInOrderAndDeleteThePoppedScreen) {
    // Showing the window loads and shows the root.
    EXPECT_EQ(takeLog(), (QStringList{"A:load", "A:willAppear", "A:didAppear"}));
    QPointer<ScreenProbe> second = new ScreenProbe("B", &log);
    navigation->pushViewController(second, true);
    // An animated push loads the new screen and sends both will-events at once, holding the
    // did-events until the slide ends.
    EXPECT_EQ(takeLog(), (QStringList{"B:load", "A:willDisappear", "B:willAppear"}));
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_EQ(second->navigationController(), navigation);
    advance(0.15);
    // 0.15 s into the slide the screen is still on its way in from the right, and no did-event has
    // been logged yet.
    EXPECT_GT(second->x(), 0); // still sliding in
    EXPECT_TRUE(takeLog().isEmpty());
    advance(0.2);
    EXPECT_EQ(takeLog(), (QStringList{"A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(second->pos(), QPoint(0, 0));
    // Once the slide ends, the covered root is hidden.
    EXPECT_FALSE(root->isVisible());

    // Pop returns the screens it removed.
    auto popped = navigation->popViewControllerAnimated(true);
    ASSERT_EQ(popped.size(), 1);
    EXPECT_EQ(popped.first(), second);
    EXPECT_EQ(takeLog(), (QStringList{"B:willDisappear", "A:willAppear"}));
    advance(0.4);
    EXPECT_EQ(takeLog(), (QStringList{"B:didDisappear", "A:didAppear"}));
    // The popped screen is still alive until deferred deletes run.
    collectGarbage();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(navigation->viewControllers(), QList<kit::ViewController*>{root});
    // The root never pops.
    EXPECT_TRUE(navigation->popViewControllerAnimated(true).isEmpty());
}

TEST_F(NavigationTest, PopToRootSkipsTheHiddenMiddleScreens) {
    navigation->pushViewController(new ScreenProbe("B", &log), false);
    QPointer<kit::ViewController> middle = navigation->topViewController();
    navigation->pushViewController(new ScreenProbe("C", &log), false);
    takeLog();
    // Both B and C are removed, but only the top screen C and the root A get lifecycle calls; the
    // hidden middle B gets none.
    EXPECT_EQ(navigation->popToRootViewControllerAnimated(false).size(), 2);
    EXPECT_EQ(takeLog(),
              (QStringList{"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}));
    collectGarbage();
    EXPECT_TRUE(middle.isNull());
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(NavigationTest, PushDuringASlideFinishesTheSlideFirst) {
    // The second push arrives mid-slide. The log shows the first slide completing (A:didDisappear,
    // B:didAppear) before C loads.
    navigation->pushViewController(new ScreenProbe("B", &log), true);
    navigation->pushViewController(new ScreenProbe("C", &log), true);
    advance(0.4);
    EXPECT_EQ(takeLog(),
              (QStringList{"A:load", "A:willAppear", "A:didAppear", "B:load", "A:willDisappear",
                           "B:willAppear", "A:didDisappear", "B:didAppear", "C:load",
                           "B:willDisappear", "C:willAppear", "B:didDisappear", "C:didAppear"}));
}

// What a finger does twice: the second tap lands while the first one's slide is under way.
TEST_F(NavigationTest, TapsDuringASlidePushOrPopNothingMore) {
    auto* opener = new QPushButton(QStringLiteral("open"), root);
    opener->setGeometry(100, 300, 100, 40);
    opener->show();
    QObject::connect(opener, &QPushButton::clicked, navigation, [this] {
        auto* next = new ScreenProbe("B", &log);
        auto* back = new QPushButton(QStringLiteral("back"), next);
        back->setGeometry(0, 20, 60, 40);
        QObject::connect(back, &QPushButton::clicked, navigation,
                         [this] { navigation->popViewControllerAnimated(true); });
        navigation->pushViewController(next, true);
    });
    // Two kinds of second tap, a plain click and a double click, each landing 0.05 s after the
    // first.
    const std::function<void(QWidget*)> secondTaps[] = {
        [](QWidget* on) { QTest::mouseClick(on, Qt::LeftButton); },
        [](QWidget* on) { QTest::mouseDClick(on, Qt::LeftButton); },
    };
    for (const auto& secondTap : secondTaps) {
        // The first tap pushes B. The second, during the slide, must not push again, leaving two
        // screens.
        support::tap(opener);
        advance(0.05);
        secondTap(opener);
        EXPECT_EQ(navigation->viewControllers().size(), 2);
        // Nor does the screen sliding in take a tap before it has arrived.
        auto* back = navigation->topViewController()->findChild<QPushButton*>();
        ASSERT_NE(back, nullptr);
        // A tap on back while B is still sliding in pops nothing.
        support::tap(back);
        EXPECT_EQ(navigation->viewControllers().size(), 2);
        advance(0.4);

        support::tap(back);
        advance(0.05);
        secondTap(back);
        // Both taps on back together pop only once.
        EXPECT_EQ(navigation->viewControllers().size(), 1);
        advance(0.4);
        EXPECT_EQ(navigation->topViewController(), root);
        // The opener shows again once the root is back on top.
        EXPECT_TRUE(opener->isVisible());
    }
    // A push asked by code during a slide still happens.
    support::tap(opener);
    // A push from code during a user-started slide is kept, giving root, B and C.
    navigation->pushViewController(new ScreenProbe("C", &log), true);
    advance(0.4);
    EXPECT_EQ(navigation->viewControllers().size(), 3);
}

TEST_F(NavigationTest, DragFromTheLeftEdgePops) {
    struct Case {
        int fromX, toX;
        bool pops;
    } cases[] = {{5, 200, true}, {5, 40, false}, {120, 340, false}};
    // Only the drag from x 5 to 200 pops. Stopping at 40 falls back, and starting at 120 is not an
    // edge drag.
    for (const Case& c : cases) {
        auto* top = new ScreenProbe("B", &log);
        navigation->pushViewController(top, false);
        drag(top, c.fromX, c.toX);
        advance(0.4);
        EXPECT_EQ(navigation->viewControllers().size(), c.pops ? 1 : 2) << c.fromX << "->" << c.toX;
        // Returns to the root so each case starts from two screens after its push.
        navigation->popToRootViewControllerAnimated(false);
    }
    // With interactive pop off, the same long edge drag leaves the top screen in place.
    navigation->setInteractivePopEnabled(false);
    auto* top = new ScreenProbe("B", &log);
    navigation->pushViewController(top, false);
    drag(top, 5, 300);
    advance(0.4);
    EXPECT_EQ(navigation->topViewController(), top);
}

TEST_F(NavigationTest, ModalSlidesUpOverTheWindowAndDownAgain) {
    takeLog();
    QPointer<ScreenProbe> modal = new ScreenProbe("M", &log);
    bool presented = false;
    // The root is told first, then the modal loads. The modal is parented to the window, not the
    // navigation, and has no navigationController. The completion runs only when the slide ends.
    root->presentViewController(modal, true, [&] { presented = true; });
    EXPECT_EQ(takeLog(), (QStringList{"A:willDisappear", "M:load", "M:willAppear"}));
    EXPECT_EQ(modal->presentingViewController(), root);
    EXPECT_EQ(modal->parentWidget(), window.get());
    EXPECT_EQ(modal->navigationController(), nullptr);
    advance(0.1);
    // A positive y mid-slide shows the modal rising from below.
    EXPECT_GT(modal->y(), 0);
    EXPECT_FALSE(presented);
    advance(0.3);
    EXPECT_TRUE(presented);
    EXPECT_EQ(modal->geometry(), window->rect());
    EXPECT_EQ(takeLog(), (QStringList{"A:didDisappear", "M:didAppear"}));

    bool dismissed = false;
    modal->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_EQ(takeLog(), (QStringList{"M:willDisappear", "A:willAppear"}));
    // During dismissal the navigation is shown again beneath the modal, which stays visible while
    // it slides down.
    EXPECT_TRUE(navigation->isVisible());
    EXPECT_TRUE(modal->isVisible());
    EXPECT_FALSE(dismissed);
    advance(0.4);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(takeLog(), (QStringList{"M:didDisappear", "A:didAppear"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    collectGarbage();
    EXPECT_TRUE(modal.isNull());
}

TEST_F(NavigationTest, AScreenInsideAPresentedStackDismissesTheStack) {
    // Dismissing from a screen inside a presented stack removes the whole stack and deletes it.
    auto* inner = new ScreenProbe("L", &log);
    QPointer<kit::NavigationController> stack = new kit::NavigationController(inner);
    root->presentViewController(stack, false);
    EXPECT_EQ(inner->navigationController(), stack);
    EXPECT_TRUE(inner->isVisible());
    takeLog();
    inner->dismissViewControllerAnimated(false);
    // Without animation all four lifecycle events arrive in one call.
    EXPECT_EQ(takeLog(),
              (QStringList{"L:willDisappear", "A:willAppear", "L:didDisappear", "A:didAppear"}));
    collectGarbage();
    EXPECT_TRUE(stack.isNull());
    // Nothing presented: nothing to dismiss.
    root->dismissViewControllerAnimated(false);
    EXPECT_TRUE(takeLog().isEmpty());
}

// Records every screen it is asked about and refuses T2. The did-select hook records the switches
// that happen.
class RefusingDelegate : public kit::TabBarControllerDelegate {
public:
    bool shouldSelectViewController(kit::TabBarController*, kit::ViewController* vc) override {
        asked << vc->objectName();
        return vc->objectName() != QLatin1String("T2");
    }
    void didSelectViewController(kit::TabBarController*, kit::ViewController* vc) override {
        selected << vc->objectName();
    }
    QStringList asked, selected;
};

TEST_F(NavigationTest, TabsSwitchOnTapUnlessTheDelegateRefuses) {
    auto* tabs = new kit::TabBarController;
    auto* first = new ScreenProbe("T0", &log);
    // Three tabs, and only the first gets a label.
    tabs->setViewControllers({first, new ScreenProbe("T1", &log), new ScreenProbe("T2", &log)});
    tabs->setTabItem(0, QStringLiteral("首页"), {});
    RefusingDelegate delegate;
    tabs->setDelegate(&delegate);
    navigation->pushViewController(tabs, false);
    EXPECT_EQ(first->tabBarController(), tabs);
    EXPECT_EQ(first->navigationController(), navigation);
    EXPECT_EQ(tabs->tabButton(0)->text(), QStringLiteral("首页"));
    // The tab bar takes kTabBarHeight of the window, and each tab screen gets the rest of the
    // height.
    EXPECT_EQ(first->height(), window->height() - kit::TabBarController::kTabBarHeight);
    takeLog();

    // The refused tap on T2 keeps tab 0 and logs nothing. T1 then loads only when first selected.
    support::tap(tabs->tabButton(2));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(takeLog().isEmpty());
    support::tap(tabs->tabButton(1));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(takeLog(), (QStringList{"T0:willDisappear", "T1:load", "T1:willAppear",
                                      "T0:didDisappear", "T1:didAppear"}));
    EXPECT_EQ(delegate.asked, (QStringList{"T2", "T1"}));
    EXPECT_EQ(delegate.selected, QStringList{"T1"});
    // A program may select any tab; the delegate is not asked.
    tabs->setSelectedIndex(2);
    EXPECT_EQ(tabs->selectedViewController()->objectName(), QStringLiteral("T2"));
    EXPECT_EQ(delegate.asked.size(), 2);

    // The selected tab's text uses the selected colour and the others use the unselected one.
    tabs->setSelectedColor(Qt::red);
    tabs->setUnselectedColor(Qt::gray);
    EXPECT_EQ(tabs->tabButton(2)->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_EQ(tabs->tabButton(0)->palette().color(QPalette::ButtonText), QColor(Qt::gray));
}

} // namespace
