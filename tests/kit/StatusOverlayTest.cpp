/*
 * Tests the status overlay reached through static calls. Showing a status places it over the
 * window, passing mouse events through, and it stays until dismissed. A success status hides
 * itself one second later on the manual clock, unless another status replaces it first. TearDown
 * dismisses the overlay before destroying the window, so none is left for the next test.
 */
#include "kit/screens/StatusOverlay.h"

#include "kit/screens/Window.h"
#include "support/Harness.h"

class StatusOverlayTest : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        window = std::make_unique<kit::Window>();
        window->show();
    }
    void TearDown() override {
        kit::StatusOverlay::dismiss();
        window.reset();
        support::ClockTest::TearDown();
    }
    std::unique_ptr<kit::Window> window;
};

TEST_F(StatusOverlayTest, ShowsTheStatusOverTheWindowAndLetsTouchesThrough) {
    kit::StatusOverlay::showWithStatus("正在加载...");
    auto* overlay = kit::StatusOverlay::current();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->parentWidget(), window.get());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(overlay->property("kitOverlay").toBool());
    EXPECT_EQ(support::visibleTexts(window.get()), QStringList{"正在加载..."});
    advance(10); // a spinner keeps spinning until dismissed
    EXPECT_TRUE(overlay->isVisible());
    kit::StatusOverlay::dismiss();
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(StatusOverlayTest, SuccessHidesItselfAfterOneSecondUnlessReplaced) {
    kit::StatusOverlay::showSuccessWithStatus("成功");
    auto* overlay = kit::StatusOverlay::current();
    EXPECT_TRUE(overlay->isShowingSuccess());
    // 0.99 and then 0.01 seconds bracket the one-second limit exactly.
    advance(0.99);
    EXPECT_TRUE(overlay->isVisible());
    advance(0.01);
    EXPECT_FALSE(overlay->isVisible());

    kit::StatusOverlay::showSuccessWithStatus("成功");
    advance(0.5);
    // A plain status shown at 0.5 s cancels the pending hide, so at 1.5 s the overlay is still up
    // and shows the new text.
    kit::StatusOverlay::showWithStatus("正在加载...");
    advance(1.0);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->status(), "正在加载...");
}
