/*
 * Tests the NoDataSouce free functions, which install a NothingView placeholder into a table's
 * content view and then show it, hide it or change its text and picture. The fixture builds a
 * 320x568 window holding a table fed by EmptyRows, whose row count starts at zero, so each test
 * decides when data appears. After a function runs, nothingView finds the installed placeholder so
 * its label, picture and refresh button can be checked. The functions work only on a placeholder
 * that has already been installed, and the banner variant adds or removes a separate search-result
 * note below the banner area.
 */
#include "ui/NoDataSouce.h"
#include "kit/drawing/View.h"
#include "kit/lists/TableView.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "ui/NothingView.h"

#include <QLabel>
#include <QPushButton>

using namespace NoDataSouce;

namespace {

// Serves as many rows as the test sets; each call returns a new plain cell, because only the count
// matters here.
class EmptyRows : public kit::TableViewDataSource {
public:
    int rows = 0;
    int numberOfRowsInSection(kit::TableView*, int) override { return rows; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override {
        return new kit::TableViewCell(QStringLiteral("Row"));
    }
};

class NoDataSouceTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>(QSize(320, 568));
        table = new kit::TableView;
        table->setDataSource(&rows);
        window->setContent(table);
        window->show();
        // Loading once after show gives the table its empty state before any test installs a
        // placeholder.
        table->reloadData();
    }
    void TearDown() override {
        window.reset();
        ClockTest::TearDown();
    }

    EmptyRows rows;
    std::unique_ptr<kit::Window> window;
    kit::TableView* table = nullptr;
    // Incremented by the callbacks handed to addNoDatasouceWithCallback, so it counts how often
    // the refresh button ran its callback.
    int refreshes = 0;
};

TEST_F(NoDataSouceTest, InstallingTwiceLeavesOneHiddenPlaceholderOverTheBounds) {
    // The second install, with a different text, must reuse the view tagged 101 instead of adding
    // another one: a single NothingView remains, and it carries the later text.
    addNoDatasouceWithCallback(
        table, [this] { ++refreshes; }, "first", "pic_2", true);
    table->setContentOffset({0, 0});
    addNoDatasouceWithCallback(
        table, [this] { ++refreshes; }, "暂时没有数据", "pic_2", true);
    clock->flush();
    QList<NothingView*> views = table->contentView()->findChildren<NothingView*>();
    ASSERT_EQ(views.size(), 1);
    NothingView* view = views.first();
    EXPECT_EQ(kit::tag(view), 101);
    EXPECT_FALSE(view->isVisible());
    // It covers the table's whole 320x568 bounds, yet stays hidden until a result is judged.
    EXPECT_EQ(view->geometry(), QRect(0, 0, 320, 568));
    EXPECT_EQ(view->alertLabel()->text(), "暂时没有数据");
    EXPECT_EQ(view->errorImageName(), "pic_2");
    EXPECT_TRUE(view->refresh_btn()->isHidden());

    // It follows the scroll view's size.
    table->resize(320, 480);
    EXPECT_EQ(view->size(), QSize(320, 480));
}

TEST_F(NoDataSouceTest, EmptyAnswerShowsItAndTurnsSeparatorsOffForGood) {
    addNoDatasouceWithCallback(table, {}, "暂无历史记录", "pic_2", true);
    // An empty list shows the placeholder and switches the table's separators off.
    judgeIsHaveDataSouce(table, QList<int>{});
    NothingView* view = nothingView(table);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(table->separatorStyle(), kit::TableView::SeparatorStyle::None);
    EXPECT_TRUE(support::visibleTexts(window.get()).contains("暂无历史记录"));
    // As the content view's last child it is drawn above the rows.
    EXPECT_EQ(table->contentView()->children().last(), view); // in front

    rows.rows = 3;
    table->reloadData();
    // Once rows arrive the placeholder hides, but the separators stay off, both on the table and
    // on every visible cell.
    judgeIsHaveDataSouce(table, QList<int>{1, 2, 3});
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(table->separatorStyle(), kit::TableView::SeparatorStyle::None);
    for (kit::TableViewCell* cell : table->visibleCells())
        EXPECT_FALSE(cell->isSeparatorVisible());
}

TEST_F(NoDataSouceTest, FailureShowsPic4AndTheButtonRunsTheCallback) {
    addNoDatasouceWithCallback(
        table, [this] { ++refreshes; }, "暂时没有数据", "pic_2", true);
    // Switches to the failure text and the pic_4 picture and shows the refresh button; one tap
    // runs the installed callback once.
    showRereshBtnwithALerString(table, "网络连接不好");
    NothingView* view = nothingView(table);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->alertLabel()->text(), "网络连接不好");
    EXPECT_EQ(view->errorImageName(), "pic_4");
    ASSERT_TRUE(view->refresh_btn()->isVisible());
    support::tap(view->refresh_btn());
    EXPECT_EQ(refreshes, 1);

    // Changes only the text and the picture; the refresh button keeps the visibility it already
    // had.
    changeAlerSring(table, "other", "pic_3");
    EXPECT_EQ(view->alertLabel()->text(), "other");
    EXPECT_EQ(view->errorImageName(), "pic_3");
    EXPECT_TRUE(view->refresh_btn()->isVisible());

    hiddenNoDataSouce(table);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(NoDataSouceTest, WithoutAnInstalledPlaceholderNothingHappens) {
    // With nothing installed, none of these calls may create a placeholder.
    showRereshBtnwithALerString(table, "网络连接不好");
    showNoDataSouce(table);
    judgeIsHaveDataSouce(table, 0);
    changeAlerSring(table, "x", "y");
    EXPECT_EQ(nothingView(table), nullptr);
    EXPECT_TRUE(table->contentView()->findChildren<NothingView*>().isEmpty());
}

TEST_F(NoDataSouceTest, ARefreshButtonWithoutCallbackIsHarmless) {
    // Installs a placeholder with an empty text and no callback; calling refresh on it must simply
    // return, and the test passes if it does.
    noDataSouce(table);
    NothingView* view = nothingView(table);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->alertLabel()->text().isEmpty());
    view->refresh();
}

TEST_F(NoDataSouceTest, BannerVariantPutsTheNoteBelowTheBanner) {
    addNoDatasouceWithCallback(table, {}, "暂时没有数据", "pic_2", true);

    // With both lists empty the plain placeholder shows and no note is made.
    judgeIsHaveDataSouceAndBannerArray(table, QList<int>{}, QList<int>{});
    EXPECT_TRUE(nothingView(table)->isVisible());
    EXPECT_EQ(searchResultNote(table), nullptr);
    hiddenNoDataSouce(table);

    // Calling twice with banner data but no rows must still leave one note and keep the
    // placeholder hidden.
    judgeIsHaveDataSouceAndBannerArray(table, QList<int>{}, QList<int>{1, 2});
    judgeIsHaveDataSouceAndBannerArray(table, QList<int>{}, QList<int>{1, 2});
    QWidget* note = searchResultNote(table);
    ASSERT_TRUE(note);
    EXPECT_EQ(table->contentView()->findChildren<QWidget*>("searchResultNote").size(), 1);
    EXPECT_FALSE(nothingView(table)->isVisible());
    // 320 x 568: the banner ends at 320 x 0.525 + 60 = 228.
    EXPECT_EQ(note->geometry(), QRect(0, 228, 320, 568 - 228));
    // In note coordinates the note is 340 high, centred at 170: the picture's centre sits at 160,
    // so its top is 160 - 55.65 / 2 ≈ 132 and its height rounds to 56.
    QWidget* picture = note->findChild<QWidget*>("searchResultPicture");
    ASSERT_TRUE(picture);
    // 64 x 55.65, centred, its centre 10 above the note's centre (170).
    EXPECT_EQ(picture->geometry(), QRect(128, 132, 64, 56));
    auto* label = note->findChild<QLabel*>("searchResultLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "抱歉，没有搜索到相关结果");
    // The label starts right under the picture (132 + 56 = 188) and is inset 20 on each side: 320
    // - 2 x 20 = 280.
    EXPECT_EQ(label->geometry(), QRect(20, 188, 280, 28));
    EXPECT_TRUE(label->isVisible());

    // Once there are rows the note is removed and the placeholder stays hidden.
    judgeIsHaveDataSouceAndBannerArray(table, QList<int>{1}, QList<int>{1, 2});
    EXPECT_EQ(searchResultNote(table), nullptr);
    EXPECT_FALSE(nothingView(table)->isVisible());
}

// With no fixture, the view has no parent and is deleted by hand; a missing picture leaves the
// pixmap null while the requested name is still recorded.
TEST(NothingViewTest, AMissingPictureShowsNothing) {
    NothingView* view = NothingView::newView();
    view->resize(375, 600);
    view->setErrorImage("no_such_picture");
    EXPECT_TRUE(view->error_image()->pixmap().isNull());
    EXPECT_EQ(view->errorImageName(), "no_such_picture");
    delete view;
}

} // namespace

namespace {

// Two rows 400 points high, made after the placeholder is shown, cover its whole area; childAt
// must still find the refresh button, so the placeholder stays above rows that come later.
TEST_F(NoDataSouceTest, RowsMadeAfterThePlaceholderShowsStayBeneathIt) {
    addNoDatasouceWithCallback(table, {}, "网络连接不好", "pic_4", false);
    showNoDataSouce(table);
    rows.rows = 2;
    table->setRowHeight(400); // the rows cover the whole placeholder
    table->reloadData();
    ASSERT_EQ(table->visibleCells().size(), 2);
    // Hit testing from the top: the placeholder's button, not a row, is under the finger.
    NothingView* view = nothingView(table);
    const QPoint centre = view->refresh_btn()->geometry().center();
    QWidget* hit = table->contentView()->childAt(view->mapTo(table->contentView(), centre));
    EXPECT_EQ(hit, view->refresh_btn());
}

} // namespace
