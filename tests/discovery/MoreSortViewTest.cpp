/*
 * Checks the slide-in industry panel. On showing, it asks the fake API peer's "mch/trades"
 * endpoint for industries, fills a grid with one tile per industry, reports taps to its delegate,
 * and slides out on a tap outside it or on its close button. Each fixture test builds a window
 * with a host widget, creates the panel over the window rect with a recording delegate, queues a
 * reply and then calls showPanel. Time moves only through the harness clock, so slide positions
 * are checked at exact moments.
 */
#include "discovery/home/MoreSortView.h"
#include "discovery/home/IndustryCollectionViewCell.h"
#include "kit/network/HttpTransport.h"
#include "kit/screens/Application.h"
#include "kit/screens/Window.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/RemoteImage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Records every selectSortWithSortName call as a name and id pair, in call order, so tests can
// check both what was picked and how often.
class Choices : public SortDelegate {
public:
    void selectSortWithSortName(const QString& name, const QString& sortId) override {
        picks << QStringList{name, sortId};
    }
    QList<QStringList> picks;
};

// The first industry has a numeric id and an icon text with two comma-separated parts; the others
// have string ids and no icon.
QJsonArray industries() {
    return QJsonArray{
        QJsonObject{{"id", 1}, {"name", "美食餐饮"}, {"icon", "http://127.0.0.1:1/a.png,b.png"}},
        QJsonObject{{"id", "2"}, {"name", "酒店住宿"}},
        QJsonObject{{"id", "3"}, {"name", "通讯数码"}},
    };
}

class MoreSortViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        // The fixture's requestsTo and reply calls rely on the panel's API traffic reaching this
        // peer.
        peer->useAsApiServer();
    }
    void TearDown() override {
        // Five seconds of clock pass before the window is released and then the peer.
        advance(5);
        panel = nullptr;
        window.reset();
        peer.reset();
        ClockTest::TearDown();
    }

    void makeScreen(QSize size) {
        window = std::make_unique<kit::Window>(size);
        host = new QWidget;
        window->setContent(host);
        window->show();
        // The panel is only built here; it is not placed in the host until showInView.
        panel = new MoreSortView(window->rect());
        panel->delegate = &choices;
        clock->flush();
    }

    // Shows the panel and lets it slide in and hear from the server.
    void showPanel(int expectedRequests) {
        panel->showInView(host);
        support::waitFor(
            [&] { return int(peer->requestsTo("mch/trades").size()) >= expectedRequests; });
        support::waitForNetworkIdle();
        // 0.3 seconds is enough for the slide to finish, since callers then expect the panel at x
        // 0.
        advance(0.3);
    }

    int tiles() const { return panel->showCollectionView->numberOfItemsInSection(0); }

    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;
    QWidget* host = nullptr;
    MoreSortView* panel = nullptr;
    Choices choices;
};

} // namespace

TEST(MoreSortViewSizes, TilesAreHalfTheGridWide) {
    // A 220-wide grid on a 320 screen gives 109.5 by 77, and a 275-wide grid on a 375 screen gives
    // 137 by 82.5. Each width is (grid - 1) / 2, and the height depends on the screen.
    EXPECT_EQ(MoreSortView::itemSize(220, 320), QSizeF(109.5, 77));
    EXPECT_EQ(MoreSortView::itemSize(275, 375), QSizeF(137, 82.5));
}

TEST_F(MoreSortViewTest, ShowingAsksOnceAndSlidesInFromTheLeft) {
    makeScreen(QSize(375, 667));
    peer->replyEnvelope("mch/trades", industries());
    panel->showInView(host);
    // Before any clock time passes, the panel is parked a full screen width (375) to the left, and
    // it is 100 narrower than the screen (275).
    EXPECT_EQ(panel->item_view->pos(), QPoint(-375, 0));
    EXPECT_EQ(panel->item_view->size(), QSize(275, 667));
    showPanel(1);
    EXPECT_EQ(panel->item_view->pos(), QPoint(0, 0));
    EXPECT_EQ(tiles(), 3);
    EXPECT_EQ(panel->showCollectionView->width(), 275);

    // Layout passes while the panel is up neither ask again nor slide again.
    panel->resize(375, 667);
    // A second showInView while the panel is already up must neither refetch nor restart the
    // slide.
    panel->showInView(host);
    host->hide();
    host->show();
    support::waitForNetworkIdle();
    advance(0.3);
    EXPECT_EQ(peer->requestsTo("mch/trades").size(), 1u);
    EXPECT_EQ(panel->item_view->pos(), QPoint(0, 0));

    const auto request = peer->requestsTo("mch/trades").front();
    EXPECT_EQ(request.method, "GET");
    // The list is fetched with a GET that carries no token field.
    EXPECT_FALSE(request.form.contains("token"));
}

TEST_F(MoreSortViewTest, TilesShowTheIndustriesAndTellTheDelegate) {
    makeScreen(QSize(375, 667));
    peer->replyEnvelope("mch/trades", industries());
    showPanel(1);
    auto* first = qobject_cast<IndustryCollectionViewCell*>(
        panel->showCollectionView->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name_label->text(), "美食餐饮");
    // Only the part of the icon text before the comma is kept as the tile's picture address.
    EXPECT_EQ(first->dataModel()->icon, "http://127.0.0.1:1/a.png");
    // The 82.5 tile height from itemSize shows up as 83 on the real cell.
    EXPECT_EQ(first->size(), QSize(137, 83));
    EXPECT_EQ(ui::remoteImageURL(first->industry_image), "http://127.0.0.1:1/a.png");
    // Until the picture arrives (here: never) the tile shows the placeholder.
    EXPECT_FALSE(first->industry_image->pixmap().isNull());

    // Item 1's string id "2" reaches the delegate unchanged, together with its name.
    support::tap(panel->showCollectionView->cellForItemAtIndexPath({0, 1}));
    ASSERT_EQ(choices.picks.size(), 1);
    EXPECT_EQ(choices.picks.at(0), QStringList({"酒店住宿", "2"}));

    support::tap(panel->all_label);
    ASSERT_EQ(choices.picks.size(), 2);
    // The "all" label reports an empty name and an empty id.
    EXPECT_EQ(choices.picks.at(1), QStringList({"", ""}));
    // Choosing does not close the panel: its owner does.
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(MoreSortViewTest, TilesDrawTheirBackgroundAndCaptionColours) {
    makeScreen(QSize(375, 667));
    peer->replyEnvelope("mch/trades", industries());
    showPanel(1);
    auto* tile = qobject_cast<IndustryCollectionViewCell*>(
        panel->showCollectionView->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(tile);
    const QImage shot = support::grabShown(tile);
    // Pixel (3,3) lies inside the tile fill, and the tolerance of 1 allows for rounding.
    EXPECT_TRUE(
        support::sameColor(support::colorAt(shot, QPoint(3, 3)), ui::industryTileColor(), 1));
    // The grid's seam on the tile's right edge.
    EXPECT_TRUE(support::sameColor(support::colorAt(shot, QPoint(shot.width() - 1, 3)),
                                   ui::industryGridColor(), 1));
    const QImage caption = support::grabShown(tile->name_label);
    EXPECT_GT(support::countColor(caption, ui::textColor(), 10), 0);
    // The caption must use the text colour, with no pixel within 40 of pure black.
    EXPECT_EQ(support::countColor(caption, Qt::black, 40), 0);
}

TEST_F(MoreSortViewTest, SmallScreenTilesAreTaller) {
    makeScreen(QSize(320, 568));
    peer->replyEnvelope("mch/trades", industries());
    showPanel(1);
    // The grid is again the screen width less 100, so 320 gives 220 and tiles of 77 by about
    // 109.5.
    EXPECT_EQ(panel->showCollectionView->width(), 220);
    const QRect tile = panel->showCollectionView->cellForItemAtIndexPath({0, 1})->geometry();
    EXPECT_EQ(tile.height(), 77);
    EXPECT_NEAR(tile.width(), 109.5, 1);
}

TEST_F(MoreSortViewTest, TapOutsideSlidesOutAndTheNextShowingAsksAgain) {
    makeScreen(QSize(375, 667));
    peer->replyEnvelope("mch/trades", industries());
    showPanel(1);

    // x 340 lies on the backdrop, past the 275-wide panel.
    QTest::mouseClick(panel->backView, Qt::LeftButton, {}, QPoint(340, 300));
    advance(0.15);
    EXPECT_TRUE(panel->isVisible());
    // At 0.15 seconds the slide-out is still running; by 0.35 seconds the panel is hidden.
    advance(0.2);
    EXPECT_FALSE(panel->isVisible());
    // After sliding out, the panel rests at minus its own width (-275), not minus the screen width
    // as on the first showing.
    EXPECT_EQ(panel->item_view->pos(), QPoint(-275, 0));

    // A failed answer keeps the industries of the earlier one.
    peer->replyEnvelope("mch/trades", QJsonArray{}, "1", "忙");
    showPanel(2);
    EXPECT_EQ(peer->requestsTo("mch/trades").size(), 2u);
    EXPECT_EQ(panel->item_view->pos(), QPoint(0, 0));
    EXPECT_EQ(tiles(), 3);

    // The close button hides the panel within 0.4 seconds.
    support::tap(panel->delet_btn);
    advance(0.4);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(MoreSortViewTest, ServerErrorLeavesTheGridEmpty) {
    makeScreen(QSize(375, 667));
    // A bare HTTP 500 with no envelope leaves zero tiles, but the panel still slides in.
    peer->replyJson("mch/trades", QJsonObject{{"message", "x"}}, 500);
    showPanel(1);
    EXPECT_EQ(tiles(), 0);
    EXPECT_EQ(panel->item_view->pos(), QPoint(0, 0));
}
