#include "kit/lists/ScrollView.h"
#include "support/Harness.h"

#include <QBackingStore>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace {

class Recorder : public kit::ScrollViewDelegate {
public:
    QStringList log;
    int scrolls = 0;
    QList<qreal> offsets;
    void scrollViewDidScroll(kit::ScrollView* view) override {
        ++scrolls;
        offsets << view->contentOffset().y();
    }
    void scrollViewWillBeginDragging(kit::ScrollView*) override { log << "begin"; }
    void scrollViewDidEndDragging(kit::ScrollView*, bool decelerate) override {
        log << (decelerate ? "end+decelerate" : "end");
    }
    void scrollViewDidEndDecelerating(kit::ScrollView*) override { log << "stopped"; }
};

class ScrollViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        view = std::make_unique<kit::ScrollView>();
        view->resize(300, 400);
        view->setDelegate(&recorder);
        view->show();
    }
    void TearDown() override {
        view.reset();
        ClockTest::TearDown();
    }
    // Moves the mouse in steps of dx, dy points, one step per 10 ms, then releases at once.
    void fling(QPoint from, QPoint step, int steps) {
        QWidget* viewport = view->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QPoint pos = from;
        for (int i = 0; i < steps; ++i) {
            advance(0.01);
            pos += step;
            QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(QPointF(pos)),
                             Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
    }

    Recorder recorder;
    std::unique_ptr<kit::ScrollView> view;
};

TEST_F(ScrollViewTest, AFlingCarriesOnAndStopsInsideTheContent) {
    view->setContentSize({300, 4000});
    EXPECT_TRUE(view->isVerticalIndicatorVisible());
    EXPECT_FALSE(view->isHorizontalIndicatorVisible());
    fling({150, 350}, {0, -20}, 10);
    EXPECT_EQ(recorder.log, (QStringList{"begin", "end+decelerate"}));
    EXPECT_TRUE(view->isDecelerating());
    const qreal released = view->contentOffset().y();
    advance(1);
    EXPECT_GT(view->contentOffset().y(), released);
    EXPECT_LE(view->contentOffset().y(), 3600);
    EXPECT_EQ(recorder.log.last(), "stopped");
    EXPECT_FALSE(view->isDecelerating());
}

TEST_F(ScrollViewTest, PagingSnapsToTheNextPageInTheDirectionOfTheSwipe) {
    view->setContentSize({1200, 400});
    view->setPagingEnabled(true);
    fling({250, 200}, {-10, 0}, 8);
    advance(1);
    EXPECT_EQ(view->contentOffset(), QPointF(300, 0));
    fling({250, 200}, {-10, 0}, 8);
    advance(1);
    EXPECT_EQ(view->contentOffset(), QPointF(600, 0));
    fling({50, 200}, {10, 0}, 5);
    advance(1);
    EXPECT_EQ(view->contentOffset(), QPointF(300, 0));
}

TEST_F(ScrollViewTest, WheelScrollsWithinTheContent) {
    view->setContentSize({300, 1000});
    QWheelEvent down(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(),
                     QPoint(0, -120 * 20), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &down);
    EXPECT_EQ(view->contentOffset().y(), 600);
    EXPECT_GT(recorder.scrolls, 0);
}

TEST_F(ScrollViewTest, SubviewsLiveInContentCoordinates) {
    view->setContentSize({300, 1000});
    auto* child = new QWidget;
    child->setGeometry(0, 500, 300, 50);
    view->addSubview(child);
    view->setContentOffset({0, 480});
    EXPECT_EQ(child->mapTo(view->viewport(), QPoint(0, 0)), QPoint(0, 20));
    view->setContentOffset({0, 0}, true);
    advance(1);
    EXPECT_EQ(view->bounds(), QRectF(0, 0, 300, 400));
}

// Each fling starts where the content is: the previous fling's resting place is never reported.
TEST_F(ScrollViewTest, AFlingAfterAFlingMovesOneWayOnly) {
    view->setContentSize({300, 4000});
    fling({150, 350}, {0, -20}, 10);
    advance(1);
    const qreal firstRest = view->contentOffset().y();
    recorder.offsets.clear();
    fling({150, 50}, {0, 20}, 10);
    advance(1);
    ASSERT_LT(view->contentOffset().y(), firstRest);
    ASSERT_GT(recorder.offsets.size(), 10);
    for (qsizetype i = 1; i < recorder.offsets.size(); ++i)
        EXPECT_LE(recorder.offsets.at(i), recorder.offsets.at(i - 1)) << "report " << i;
}

// Scrolling moves the pixels already drawn and paints only what comes into view: what the window
// holds after each step must be what a full repaint draws, overlays of the viewport included.
TEST_F(ScrollViewTest, ScrolledPixelsMatchAFullRepaint) {
    view->setBackgroundColor(Qt::white);
    view->setContentSize({300, 3000});
    for (int i = 0; i < 60; ++i) {
        auto* band = new QLabel(QStringLiteral("row %1").arg(i));
        band->setAutoFillBackground(i % 3 != 0); // every third row shows the background through
        QPalette palette = band->palette();
        palette.setColor(QPalette::Window, QColor::fromHsv(i * 37 % 360, 160, 230));
        band->setPalette(palette);
        band->setGeometry(10, i * 50, 280, 44);
        view->addSubview(band);
    }
    auto* overlay = new QWidget(view->viewport());
    overlay->setAutoFillBackground(true);
    overlay->setPalette(QPalette(Qt::black));
    overlay->setGeometry(20, 20, 30, 30);
    overlay->show();

    auto shown = [this] {
        QCoreApplication::sendPostedEvents();
        // The backing store of a raster window is an image: what the window shows.
        QPaintDevice* device = view->backingStore()->paintDevice();
        const auto* store = dynamic_cast<QImage*>(device);
        return store ? store->copy(view->rect()).convertToFormat(QImage::Format_RGB32) : QImage();
    };
    auto repainted = [this] {
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto differences = [&] {
        const QImage a = shown();
        const QImage b = repainted();
        if (a.size() != b.size())
            return -1;
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_EQ(differences(), 0);
    // Small and large steps both ways, a step of just under a screen, and jumps beyond one.
    for (const qreal y : {7.0, 20.0, 150.0, 117.0, 516.0, 915.0, 2600.0, 400.0, 399.0, 0.0}) {
        view->setContentOffset({0, y});
        EXPECT_EQ(differences(), 0) << "at offset " << y;
        EXPECT_EQ(overlay->geometry(), QRect(20, 20, 30, 30));
    }
    fling({150, 350}, {0, -25}, 10);
    for (int frame = 0; frame < 40; ++frame) {
        advance(0.016);
        EXPECT_EQ(differences(), 0) << "frame " << frame;
    }
    EXPECT_GT(view->contentOffset().y(), 250);
}

} // namespace

namespace {

// A flexible view follows its scroll view from the size its frame was made for, whether or not
// the scroll view had been shown (and heard of that size) by then.
TEST(ScrollViewResizingTest, AFlexibleViewFollowsFromTheSizeItWasMadeFor) {
    struct Case {
        const char* name;
        QSize sizeBeforeInstalling; // invalid: the scroll view's size as made
    };
    const Case cases[] = {{"installed before the scroll view has a size", QSize()},
                          {"installed after a size that was not shown yet", QSize(300, 400)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget screen;
        screen.resize(375, 667);
        auto* scroll = new kit::ScrollView(&screen);
        if (c.sizeBeforeInstalling.isValid())
            scroll->resize(c.sizeBeforeInstalling);
        auto* cover = new QWidget;
        scroll->addSubview(cover);
        cover->setGeometry(scroll->bounds().toRect());
        kit::ScrollView::setResizesWithScrollView(cover, true);

        scroll->setGeometry(0, 64, 375, 603);
        screen.show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(cover->geometry(), QRect(0, 0, 375, 603));
        scroll->resize(320, 416);
        EXPECT_EQ(cover->geometry(), QRect(0, 0, 320, 416));
    }
}

} // namespace

TEST_F(ScrollViewTest, ContentThatShrinksBringsTheOffsetBackInside) {
    view->setContentSize({300, 4000});
    view->setContentOffset({0, 3500});
    view->setContentSize({300, 1000});
    EXPECT_EQ(view->contentOffset(), QPointF(0, 600));
    view->setContentSize({300, 100});
    EXPECT_EQ(view->contentOffset(), QPointF(0, 0));
    // A larger view over the same content does the same.
    view->setContentSize({300, 1000});
    view->setContentOffset({0, 600});
    view->resize(300, 700);
    EXPECT_EQ(view->contentOffset(), QPointF(0, 300));
    // A pulled edge before the start is the finger's, not the content's.
    view->setContentOffset({0, -50});
    view->setContentSize({300, 900});
    EXPECT_EQ(view->contentOffset(), QPointF(0, -50));
}
