#include "kit/screens/TabBarController.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "support/ScreenProbe.h"

namespace {

std::string joined(const QStringList& log) {
    return log.join(QStringLiteral(", ")).toStdString();
}

// A tab bar with two probed tabs at the root of a navigation stack, with a screen pushed over it.
class TabBarTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>();
        tabs = new kit::TabBarController;
        tabs->setViewControllers({new ScreenProbe("Home", &log), new ScreenProbe("Mine", &log)});
        tabs->setSelectedIndex(1);
        navigation = new kit::NavigationController(tabs);
        window->setContent(navigation);
        window->show();
        navigation->pushViewController(new ScreenProbe("Menu", &log), false);
        log.clear();
    }
    void TearDown() override {
        window.reset();
        ClockTest::TearDown();
    }

    QStringList log;
    std::unique_ptr<kit::Window> window;
    kit::TabBarController* tabs = nullptr;
    kit::NavigationController* navigation = nullptr;
};

// As a logout does: the stack pops back to the tab bar and, while it slides, the bar changes
// tab. Each tab ends where it stands, and the tab left appears again when it is chosen again.
TEST_F(TabBarTest, ATabChosenWhileTheBarComesBackLeavesTheOtherOneGone) {
    navigation->popToRootViewControllerAnimated(true);
    tabs->setSelectedIndex(0);
    advance(0.5);
    EXPECT_EQ(joined(log), joined({"Menu:willDisappear", "Mine:willAppear", "Mine:willDisappear",
                                   "Home:load", "Home:willAppear", "Mine:didDisappear",
                                   "Menu:didDisappear", "Home:didAppear"}));
    log.clear();
    tabs->setSelectedIndex(1);
    EXPECT_EQ(joined(log), joined({"Home:willDisappear", "Mine:willAppear", "Home:didDisappear",
                                   "Mine:didAppear"}));

    // And while the bar goes: the tab left ends going at once, the new one stays out of sight
    // until the bar comes back.
    navigation->pushViewController(new ScreenProbe("Menu", &log), true);
    log.clear();
    tabs->setSelectedIndex(0);
    EXPECT_EQ(joined(log), "Mine:didDisappear");
    advance(0.5);
    log.clear();
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(joined(log), joined({"Menu:willDisappear", "Home:willAppear", "Menu:didDisappear",
                                   "Home:didAppear"}));
}

} // namespace
