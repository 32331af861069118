/*
 * Tests the withdrawal page MyWithDrawalView in a bare host screen: card-number masking, its
 * single row with and without a bound card, the row's height formula and how the row is painted.
 * open() pushes the host and runs updataInfo(), which reads the binding flag, account and name
 * from the session. bind() sets those three values, so a test that binds after opening must call
 * updataInfo() again to see them.
 */
#include "WalletFixture.h"

#include "ui/Colors.h"
#include "ui/RoundedBox.h"
#include "ui/TextHelpers.h"
#include "ui/WalletButton.h"
#include "wallet/bankcard/BingdingCardViewController.h"
#include "wallet/withdrawal/MyWithDrawalView.h"
#include "wallet/withdrawal/WithDrawalTableViewCell.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

class WithdrawalHost : public kit::ViewController {
public:
    WithdrawalHost() {
        page = new MyWithDrawalView(this);
        page->setGeometry(0, 120, 375, 547);
    }
    MyWithDrawalView* page = nullptr;
};

class WithdrawalPageTest : public WalletFixture {
protected:
    WithdrawalHost* open() {
        host = push(new WithdrawalHost);
        host->page->updataInfo();
        return host;
    }
    WithDrawalTableViewCell* row() {
        return qobject_cast<WithDrawalTableViewCell*>(
            host->page->tableView->cellForRowAtIndexPath({0, 0}));
    }
    void bind(const QString& account, const QString& name) {
        session()->setBindingFlag(QStringLiteral("1"));
        session()->setBankAccount(account);
        session()->setBankAccountRealName(name);
    }
    WithdrawalHost* host = nullptr;
};

} // namespace

TEST(CardMaskTest, KeepsFourAndThreeAndGroupsByFour) {
    // The first four and last three digits are kept and the middle is starred, then grouped by
    // four from the left: 16 digits give 6222 **** **** *890. Six or fewer digits come back
    // unchanged, and seven leave nothing to star, giving 6222 021.
    const QList<std::pair<QString, QString>> cases = {
        {"6222021234567890123", "6222 **** **** **** 123"},
        {"6222021234567890", "6222 **** **** *890"},
        {"622202", "622202"},
        {"", ""},
        {"6222021", "6222 021"},
        {"62220212", "6222 *212"},
    };
    for (const auto& [number, masked] : cases)
        EXPECT_EQ(WithDrawalTableViewCell::normalNumToBankNum(number), masked)
            << number.toStdString();
}

TEST_F(WithdrawalPageTest, WithoutACardTheRowOffersBindingAndNoWithdrawal) {
    session()->setBindingFlag(QStringLiteral("0"));
    open();
    ASSERT_NE(row(), nullptr);
    EXPECT_EQ(row()->card_label->text(), "银行卡");
    EXPECT_EQ(row()->detail_label->text(), "添加");
    EXPECT_FALSE(row()->rightBtn->isHidden());
    EXPECT_FALSE(row()->commit_btn->isEnabled());
    EXPECT_EQ(row()->commit_btn->titleColor(), QColor(237, 238, 234));
    EXPECT_TRUE(shown().contains(WithDrawalTableViewCell::noticeText()));

    // Without a card, tapping the commit button keeps the host on top, while the card box opens
    // the binding screen.
    support::tap(row()->commit_btn);
    advance(0.5);
    EXPECT_EQ(top(), host);
    support::tap(row()->cardView);
    advance(0.5);
    EXPECT_NE(qobject_cast<BingdingCardViewController*>(top()), nullptr);
}

TEST_F(WithdrawalPageTest, ACardBoundMeanwhileShowsAtTheNextReload) {
    session()->setBindingFlag(QStringLiteral("0"));
    open();
    WithDrawalTableViewCell* before = row();
    bind(QStringLiteral("6222021234567890123"), QStringLiteral("王五"));
    // Binding after open shows only through this reload, which refills the same row cell.
    host->page->updataInfo();
    ASSERT_NE(row(), nullptr);
    EXPECT_EQ(row(), before); // the same cell, filled again
    EXPECT_EQ(row()->card_label->text(), "6222 **** **** **** 123");
    EXPECT_EQ(row()->detail_label->text(), "王五");
    EXPECT_TRUE(row()->rightBtn->isHidden());
    EXPECT_TRUE(row()->commit_btn->isEnabled());

    // With a card the box does nothing and the button opens the withdrawal form.
    support::tap(row()->cardView);
    advance(0.5);
    EXPECT_EQ(top(), host);
    support::tap(row()->commit_btn);
    advance(0.5);
    EXPECT_NE(qobject_cast<WithDrawalViewController*>(top()), nullptr);
}

TEST_F(WithdrawalPageTest, RowHeightFollowsTheNoticeAndTheScreenWidth) {
    QFont font;
    font.setPixelSize(13);
    for (const int width : {320, 375, 414}) {
        // Expected height is the notice's text height at width - 20 in a 13-pixel font, plus 50,
        // 8, 15, 30 and 30, plus (width - 80) / 6. For width 375 that last part is 295 / 6, about
        // 49.17.
        const qreal notice = ui::boundingRectWithSize(WithDrawalTableViewCell::noticeText(),
                                                      QSizeF(width - 20, 1e6), font)
                                 .height();
        EXPECT_DOUBLE_EQ(WithDrawalTableViewCell::rowHeight(width),
                         notice + 50 + 8 + 15 + 30 + (width - 80) / 6.0 + 30);
    }
    open();
    // cellHeight measures the notice at 355, which is the page's 375 width less 20.
    EXPECT_DOUBLE_EQ(
        MyWithDrawalView::cellHeight(WithDrawalTableViewCell::noticeText()),
        ui::boundingRectWithSize(WithDrawalTableViewCell::noticeText(), QSizeF(355, 1e6), font)
            .height());
}

TEST_F(WithdrawalPageTest, TheRowIsDrawnAsACardBoxAndAPill) {
    bind(QStringLiteral("6222021234567890"), QStringLiteral("王五"));
    open();
    const QImage shot = window->grab().toImage();
    const QRect box(row()->cardView->mapTo(window.get(), QPoint(0, 0)), row()->cardView->size());
    // Three points below the box's top edge, at its centre, the card box is white.
    EXPECT_EQ(shot.pixelColor(box.center().x(), box.top() + 3), QColor(Qt::white));
    const QRect pill(row()->commit_btn->mapTo(window.get(), QPoint(0, 0)),
                     row()->commit_btn->size());
    // Sampled one pill height in from the left end, past where the rounded end cuts in, the pill
    // shows the accent colour.
    EXPECT_EQ(shot.pixelColor(pill.left() + pill.height(), pill.top() + 3), ui::accentColor());
    // The pill's ends are round: its very corner shows the page beneath.
    EXPECT_NE(shot.pixelColor(pill.topLeft()), ui::accentColor());
}
