/*
 * Drives the animated result mark on a test clock. A loading ring finishes with a white tick on
 * success or a red cross on error, then runs the given callback. The fixture puts the view on a
 * container with a fixed background, makes it an orange disc and shows it. advance and play step
 * the animations. Tests read the state, the tick layer and the progress layer, and sample pixels
 * of grabbed images.
 */
#include "wallet/result/MoView.h"

#include "kit/drawing/ShapeLayer.h"
#include "ui/Colors.h"
#include "wallet/result/MoCurveLayer.h"

#include "support/Harness.h"

#include <QImage>

namespace {

class MoViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        container = std::make_unique<QWidget>();
        container->resize(200, 200);
        container->setStyleSheet(QStringLiteral("background: rgb(237, 238, 234);"));
        // An empty rect still gives a sized view. The last test shows the size is always 80 by 80
        // and only the origin is kept.
        view = new MoView(QRect(), container.get());
        view->move(60, 60);
        view->setBackgroundColor(ui::systemOrangeColor());
        // A radius of half the height makes the rounded box a circle.
        view->setCornerRadius(view->height() / 2.0);
        container->show();
    }
    QImage picture() const { return view->grab().toImage(); }
    // Animations move at each step of the clock, as they would at each frame on a screen.
    void play(double seconds) {
        // At 60 steps a second, play(1) is 60 advances of 1/60 s, and lround makes play(0.5)
        // exactly 30.
        for (int frame = 0; frame < int(std::lround(seconds * 60)); ++frame)
            advance(1.0 / 60);
    }

    std::unique_ptr<QWidget> container;
    MoView* view = nullptr;
    QStringList log;
};

// Channels within 11 of each other match, which allows for antialiased stroke edges.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

TEST_F(MoViewTest, aSuccessStrokesTheWhiteTickThenRunsTheCallbackOnce) {
    int ran = 0;
    view->startLoading();
    view->success([&] { ++ran; });
    // A success with no progress drawn enters finishing at once. The tick layer only appears when
    // that pass ends.
    EXPECT_EQ(view->isWaitingState(), MoView::FinishingSuccess);
    EXPECT_EQ(view->tickLayer(), nullptr);

    // The finish runs from the progress drawn so far (none) for the default duration.
    advance(MoView::kDefaultDurationMs / 1000.0);
    ASSERT_NE(view->tickLayer(), nullptr);
    advance(0.25);
    const qreal partway = view->tickLayer()->strokeEnd();
    EXPECT_GT(partway, 0.55); // ease-out: past half at 40 % of the time
    EXPECT_LT(partway, 1.0);
    const QImage half = picture();
    EXPECT_TRUE(near(half.pixelColor(28, 50), Qt::white));
    EXPECT_TRUE(near(half.pixelColor(58, 32), ui::systemOrangeColor()));
    EXPECT_EQ(ran, 0);

    // After 0.35 s more the tick is complete, the view is Idle again and the callback has run.
    advance(0.35);
    EXPECT_EQ(view->isWaitingState(), MoView::Idle);
    EXPECT_EQ(ran, 1);
    const QImage done = picture();
    EXPECT_TRUE(near(done.pixelColor(34, 55), Qt::white));
    EXPECT_TRUE(near(done.pixelColor(58, 32), Qt::white));
    EXPECT_TRUE(near(done.pixelColor(40, 12), ui::systemOrangeColor()));
    EXPECT_TRUE(near(done.pixelColor(60, 60), ui::systemOrangeColor()));
    // Outside the disc the container shows through.
    EXPECT_TRUE(near(container->grab().toImage().pixelColor(61, 61), QColor(237, 238, 234)));

    // Five more seconds run the callback no second time, and the tick stays.
    advance(5);
    EXPECT_EQ(ran, 1);
    EXPECT_NE(view->tickLayer(), nullptr);
}

TEST_F(MoViewTest, anErrorStrokesTheRedCross) {
    bool ran = false;
    view->startLoading();
    view->error([&] { ran = true; });
    play(1);
    EXPECT_TRUE(ran);
    const QImage image = picture();
    EXPECT_TRUE(near(image.pixelColor(26, 26), QColor(221, 39, 41)));
    EXPECT_TRUE(near(image.pixelColor(17, 35), QColor(221, 39, 41)));
    EXPECT_TRUE(near(image.pixelColor(40, 40), ui::systemOrangeColor()));
}

TEST_F(MoViewTest, aLateSuccessFinishesFromTheProgressOnScreen) {
    view->startLoading();
    advance(0.25); // "start" ends and "loading" begins
    advance(0.65); // half way round
    // Half a turn in 0.65 s means a full loading turn takes about 1.3 s.
    EXPECT_NEAR(view->moLayer()->processing(), 0.5, 0.01);
    view->success({});
    // The finish continues from 0.5 to a full ring. The tick is absent at 0.6 s and present by 0.7
    // s.
    EXPECT_NEAR(view->moLayer()->finishTarget(), 1.0, 0.02);
    advance(0.6);
    EXPECT_EQ(view->tickLayer(), nullptr);
    advance(0.1);
    ASSERT_NE(view->tickLayer(), nullptr);
    advance(0.6);
    EXPECT_EQ(view->isWaitingState(), MoView::Idle);

    // Each mark keeps its own progress.
    MoView other;
    other.startLoading();
    // The second view starts at 0 while the first reads 1, so progress is kept per view.
    EXPECT_EQ(other.moLayer()->processing(), 0);
    EXPECT_NEAR(view->moLayer()->processing(), 1.0, 0.02);

    // A new run takes the old tick away.
    view->startLoading();
    EXPECT_EQ(view->tickLayer(), nullptr);
}

TEST_F(MoViewTest, everyCallbackRunsEvenAtTheWrongMoment) {
    QStringList order;
    // A success before startLoading still runs its callback on a flush and leaves the view Idle.
    view->success([&] { order << "before start"; });
    clock->flush();
    EXPECT_EQ(order, QStringList{"before start"});
    EXPECT_EQ(view->isWaitingState(), MoView::Idle);

    view->startLoading();
    view->startLoading();
    view->success([&] { order << "first"; });
    view->success([&] { order << "second"; });
    view->error([&] { order << "error"; });
    play(2);
    // Each callback runs once, in call order, across a doubled start, two successes and an error.
    EXPECT_EQ(order, (QStringList{"before start", "first", "second", "error"}));
    // The mark shows the first answer.
    EXPECT_EQ(view->tickLayer()->strokeColor, QColor(Qt::white));
}

TEST_F(MoViewTest, aViewRemovedWhileItDrawsStopsCleanly) {
    bool ran = false;
    view->startLoading();
    view->success([&] { ran = true; });
    advance(0.4);
    // Deleting the view mid-finish means its callback never runs, even after two more seconds.
    delete view;
    advance(2);
    EXPECT_FALSE(ran);

    MoView sized(QRect(10, 20, 300, 300));
    // A 300-square rect keeps its origin but is sized to 80 by 80.
    EXPECT_EQ(sized.geometry(), QRect(10, 20, 80, 80));
}

} // namespace
