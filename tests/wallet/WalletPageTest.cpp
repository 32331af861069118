/*
 * Drives the wallet page inside a bare host screen and checks four things: its three sums, the
 * notice that pushes the table down, the four rows with their count badges and the screens they
 * open, and how the page is painted. The fixture registers handlers for the three record paths, so
 * rows that open a records screen have something answering their requests. Each test calls open(),
 * which pushes the host and runs updataInfo() once. Later session changes show only after another
 * updataInfo() call, and row() reads cells from the table that call built.
 */
#include "WalletFixture.h"

#include "kit/lists/TableView.h"
#include "ui/Colors.h"
#include "ui/CountBadgeLabel.h"
#include "ui/MyWalletTableViewCell.h"
#include "ui/ScreenHooks.h"
#include "wallet/menu/MyWalletView.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <QLabel>

namespace {

// The Mine tab's place: a screen that shows the wallet page under its bar.
class WalletHost : public kit::ViewController {
public:
    // Places the page 120 points down at 375 by 547, so points mapped with mapTo in the drawing
    // test fall inside the pushed host.
    WalletHost() {
        page = new MyWalletView(this);
        page->setGeometry(0, 120, 375, 547);
    }
    MyWalletView* page = nullptr;
};

class WalletPageTest : public WalletFixture {
protected:
    void SetUp() override {
        WalletFixture::SetUp();
        // Each record path is answered with the fixture's never(), so the records screens opened
        // from rows 0 to 2 have a handler without any list reply shaping the assertions.
        peer->on(QStringLiteral("user/wallet/feedback/get"),
                 [](const support::ApiPeer::Request&) { return never(); });
        peer->on(QStringLiteral("user/wallet/withdraw/get"),
                 [](const support::ApiPeer::Request&) { return never(); });
        peer->on(QStringLiteral("user/wallet/consumRecord/get"),
                 [](const support::ApiPeer::Request&) { return never(); });
    }
    void TearDown() override {
        // Clears the invitation hook set in the invitation test, so no later test finds that probe
        // factory still installed.
        ScreenHooks::setInvitationController({});
        WalletFixture::TearDown();
    }
    WalletHost* open() {
        host = push(new WalletHost);
        // The page fills its labels and rows from the session only when updataInfo() runs, so this
        // first call is what gives the tests something to read.
        host->page->updataInfo();
        return host;
    }
    // Yields null when the table returns no cell at that index or the cell is not a
    // MyWalletTableViewCell.
    MyWalletTableViewCell* row(int index) {
        return qobject_cast<MyWalletTableViewCell*>(
            host->page->tableview->cellForRowAtIndexPath({0, index}));
    }
    WalletHost* host = nullptr;
};

} // namespace

TEST_F(WalletPageTest, SumsAreExactAndTheNoticeShowsOnlyWhileCashbackWaits) {
    struct Case {
        const char* balance;
        const char* expected;
        const char* waiting;
        const char* consumed;
        QStringList sums;
        bool notice;
    };
    // The middle sum is expected plus waiting, e.g. 10 + 50 shows 60.00. Empty or unparsable text
    // counts as zero, as in the fifth case. In these cases the notice shows only where expected is
    // zero and waiting is positive, so waiting -5 keeps it hidden.
    const QList<Case> cases = {
        {"860.5", "0", "50", "5230", {"860.50", "50.00", "5230.00"}, true},
        {"0", "10", "50", "0", {"0.00", "60.00", "0.00"}, false},
        {"0", "0", "0", "0", {"0.00", "0.00", "0.00"}, false},
        {"0", "0", "-5", "0", {"0.00", "-5.00", "0.00"}, false},
        {"", "abc", "", "x", {"0.00", "0.00", "0.00"}, false},
        // Single precision would have shown 1000000.00 and 0.30000001 rounded; cents stay cents.
        {"1000000.01", "0.1", "0.2", "99999999.99", {"1000000.01", "0.30", "99999999.99"}, false},
    };
    open();
    MyWalletView* page = host->page;
    // All cases run on one open page in order, so each updataInfo() must fully overwrite the
    // previous case, including hiding the notice again after the first case showed it.
    for (const Case& c : cases) {
        session()->setAviableBalance(QLatin1String(c.balance));
        session()->setTotalExpectAmount(QLatin1String(c.expected));
        session()->setWiatJoinAmunt(QLatin1String(c.waiting));
        session()->setTotalConsumeAmount(QLatin1String(c.consumed));
        page->updataInfo();
        EXPECT_EQ(
            (QStringList{page->aviableBalance_label->text(), page->totalExpectAmount_label->text(),
                         page->totalConsumeAmount_label->text()}),
            c.sums)
            << c.expected << " + " << c.waiting;
        EXPECT_EQ(page->alerLabel->isVisible(), c.notice) << c.expected << " + " << c.waiting;
        EXPECT_EQ(page->alerHeight, c.notice ? 18 : 0);
        // The table sits right under the sums and the notice: kSumsHeight + 18 with the notice,
        // kSumsHeight + 0 without it.
        EXPECT_EQ(page->tableview->y(), MyWalletView::kSumsHeight + page->alerHeight);
    }
}

TEST_F(WalletPageTest, RowsOpenTheirRecordsAndClearTheirBadges) {
    // Counts are session strings: 3 badges row 0 and 2 badges row 2, while rows 1 and 3 have no
    // count and hide their badge.
    session()->setFeedbackCount(QStringLiteral("3"));
    session()->setWithdrawCount(QStringLiteral("2"));
    open();
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->detail_titel->text(), "账户返现");
    EXPECT_EQ(row(0)->count_label->text(), "3");
    EXPECT_FALSE(row(0)->count_label->isHidden());
    EXPECT_TRUE(row(1)->count_label->isHidden());
    EXPECT_EQ(row(2)->count_label->text(), "2");
    EXPECT_TRUE(row(3)->count_label->isHidden());
    EXPECT_EQ(row(3)->detail_titel->text(), "我的邀请");

    struct Case {
        int row;
        int selectType;
    };
    // Rows 0, 1 and 2 open the records screen with selectType 1, 2 and 3. Each is popped before
    // the next tap, so top() is always the screen just pushed.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        support::tap(row(c.row));
        advance(0.5);
        auto* records = qobject_cast<MyWalletDetailViewController*>(top());
        ASSERT_NE(records, nullptr) << c.row;
        EXPECT_EQ(records->selectType(), c.selectType);
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
    // Opening the records resets the session counts to "0", while the drawn badges keep their old
    // numbers until updataInfo() runs again.
    EXPECT_EQ(session()->feedbackCount(), "0");
    EXPECT_EQ(session()->withdrawCount(), "0");
    // The badges go at the page's next refresh.
    host->page->updataInfo();
    EXPECT_TRUE(row(0)->count_label->isHidden());
    EXPECT_TRUE(row(2)->count_label->isHidden());
}

TEST_F(WalletPageTest, TheInvitationRowOpensTheScreenOfTheHook) {
    open();
    // Without a hook the row does nothing.
    support::tap(row(3));
    advance(0.5);
    // With no hook set, the tap leaves the host on top.
    EXPECT_EQ(top(), host);
    // The hook is a factory called on the tap, and the probe it builds carries the object name
    // checked below.
    ScreenHooks::setInvitationController(
        [this] { return new ScreenProbe(QStringLiteral("Invitations"), &log); });
    support::tap(row(3));
    advance(0.5);
    EXPECT_EQ(top()->objectName(), "Invitations");
}

TEST_F(WalletPageTest, PageDrawsItsSumsOnTheScreenBackground) {
    session()->setAviableBalance(QStringLiteral("860.50"));
    open();
    // The window is grabbed once, and every pixel check below reads this one image after mapping
    // widget points into window coordinates.
    const QImage shot = window->grab().toImage();
    MyWalletView* page = host->page;
    // Two points in from the page's corner, clear of the labels, must show the screen background.
    const QPoint corner = page->mapTo(window.get(), QPoint(2, 2));
    EXPECT_EQ(shot.pixelColor(corner), ui::screenBackgroundColor());
    const QRect sum(page->aviableBalance_label->mapTo(window.get(), QPoint(0, 0)),
                    page->aviableBalance_label->size());
    bool accent = false;
    // Scans the balance label's rectangle column by column and stops at the first accent-coloured
    // pixel, so at least one drawn pixel of the sum must be in the accent colour.
    for (int x = sum.left(); x <= sum.right() && !accent; ++x)
        for (int y = sum.top(); y <= sum.bottom() && !accent; ++y)
            accent = shot.pixelColor(x, y) == ui::accentColor();
    EXPECT_TRUE(accent);
    // A row is a white box.
    const QPoint rowInside = row(0)->mapTo(window.get(), QPoint(row(0)->width() / 2, 3));
    EXPECT_EQ(shot.pixelColor(rowInside), QColor(Qt::white));
}
