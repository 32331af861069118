/*
 * Checks the progress panel helpers against a live window on a test clock. Each helper shows one
 * panel and takes away any panel left by an earlier call, whether that panel sat on the window or
 * on the screen itself. The fixture's onWindow and onScreen list the panels on each host, so the
 * tests can see where a panel went. Timed panels leave by themselves once the clock passes their
 * delay, and a shown panel does not take touches from the button beneath it.
 */
#include "ui/ProgressHudHelpers.h"

#include "kit/screens/ProgressHud.h"
#include "kit/screens/ViewController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

using kit::ProgressHud;

class ProgressHudTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>();
        screen = new kit::ViewController;
        window->setContent(screen);
        window->show();
    }
    void TearDown() override {
        window.reset();
        ClockTest::TearDown();
    }
    // Panels are looked up per host, so a panel placed on the window is not in onScreen and the
    // reverse; that is how the first test tells the two showing helpers apart.
    QList<ProgressHud*> onWindow() const { return ProgressHud::allHUDsForView(window.get()); }
    QList<ProgressHud*> onScreen() const { return ProgressHud::allHUDsForView(screen); }

    std::unique_ptr<kit::Window> window;
    kit::ViewController* screen = nullptr;
};

TEST_F(ProgressHudTest, EachPanelTakesThePlaceOfTheOnesBefore) {
    ui::showHUDProgressWithString(screen, QStringLiteral("上传中"));
    ASSERT_EQ(onWindow().size(), 1);
    ProgressHud* first = onWindow().front();
    EXPECT_EQ(first->mode(), ProgressHud::Mode::Spinner);
    EXPECT_TRUE(support::visibleTexts(window.get()).contains(QStringLiteral("上传中")));
    // A dark box in the window's middle.
    QWidget* box = first->findChild<QWidget*>(QStringLiteral("progressHudBox"));
    ASSERT_TRUE(box);
    // The box's rectangle is moved into window coordinates through the panel's own offset, so its
    // centre can be compared with half the window width to within a pixel.
    const QRect area = box->geometry().translated(first->mapTo(window.get(), QPoint(0, 0)));
    EXPECT_LT(std::abs(area.center().x() - window->width() / 2), 2);
    const QImage shot = support::grabShown(window.get());
    // Three pixels in from the box's left edge, at mid height, must be dark (lightness under 60 of
    // 255). The colour is sampled from a real grab of the shown window.
    EXPECT_LT(support::colorAt(shot, QPoint(area.left() + 3, area.center().y())).lightness(), 60);

    // Showing the panel in the screen itself removes the window's panel, so exactly one panel
    // exists across both hosts.
    ui::showHUDProgressInSelfViewWithString(screen, QStringLiteral("处理中"));
    EXPECT_TRUE(onWindow().isEmpty());
    ASSERT_EQ(onScreen().size(), 1);

    ui::showHudWithDescription(screen, QStringLiteral("请稍候"));
    EXPECT_TRUE(onScreen().isEmpty());
    ASSERT_EQ(onWindow().size(), 1);
    EXPECT_EQ(onWindow().front()->mode(), ProgressHud::Mode::Text);
    // Sixty seconds of test clock pass and the text panel is still there, so this helper sets no
    // timeout.
    advance(60); // it stays
    EXPECT_EQ(onWindow().size(), 1);

    ui::showHUDProgress(screen);
    ASSERT_EQ(onWindow().size(), 1);
    EXPECT_TRUE(onWindow().front()->text().isEmpty());
    ui::hidHUDProgress(screen);
    EXPECT_TRUE(onWindow().isEmpty());
    // Hiding only drops the panel from lookup and schedules its deletion; flushing deferred
    // deletes shows that no panel object is left as a child of the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<ProgressHud*>().isEmpty());
}

TEST_F(ProgressHudTest, TimedPanelsGoByThemselves) {
    QFont font;
    font.setPixelSize(22);
    ui::showHUDAndHidWithDescriptionFont(screen, QStringLiteral("已保存"), font);
    ASSERT_EQ(onWindow().size(), 1);
    EXPECT_EQ(onWindow().front()->textFont().pixelSize(), 22);
    // The default delay is 1.5 s: at 1.49 s the panel is still up, and the next 0.01 s takes it
    // away.
    advance(1.49);
    EXPECT_EQ(onWindow().size(), 1);
    advance(0.01);
    EXPECT_TRUE(onWindow().isEmpty());

    int dismissed = 0;
    // The completion runs once, when the 2.0 s delay runs out, and the panel is gone by then.
    ui::showHUDWithStr(screen, QStringLiteral("完成"), 2.0, [&] { ++dismissed; });
    advance(1.99);
    EXPECT_EQ(dismissed, 0);
    advance(0.01);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(onWindow().isEmpty());

    // A panel taken away early by the next one never reports its own dismissal.
    ui::showHUDWithStr(screen, QStringLiteral("一"), 1.0, [&] { ++dismissed; });
    ui::showHUDAndHidWithDescription(screen, QStringLiteral("二"));
    // After 1.5 s the first panel's 1.0 s delay has passed, but that panel was already replaced,
    // so dismissed stays at 1. The second panel's own 1.5 s has also run out.
    advance(1.5);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(onWindow().isEmpty());
}

TEST_F(ProgressHudTest, TouchesReachTheScreenBeneath) {
    auto* button = new QPushButton(QStringLiteral("继续"), screen);
    // The button spans the screen's width at a height where the centred panel covers it.
    button->setGeometry(0, 300, 375, 60);
    button->show();
    ui::showHudWithDescription(screen, QStringLiteral("请稍候"));
    ASSERT_EQ(onWindow().size(), 1);
    // Where the panel lies over the button, a touch finds the button.
    const QPoint centre = button->mapTo(window.get(), button->rect().center());
    ASSERT_TRUE(onWindow().front()->geometry().contains(centre));
    // childAt returns the button even though the panel's geometry covers that point, so the panel
    // is not hit by touches there.
    EXPECT_EQ(window->childAt(centre), button);
}

} // namespace
