/*
 * Checks the drawn pixels of the order rows and of the pay overlay against the palette in
 * ui/Colors. The rows are shown together in a support::CellTable. Each check grabs a widget as it
 * appears on screen and counts pixels close to a palette colour, or compares a single pixel. The
 * pay overlay test uses OrdersFixture's window and peer, so it can draw the box before and after a
 * refused password.
 */
#include "OrdersFixture.h"

#include "kit/text/TextField.h"
#include "support/CellTable.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/RoundedBox.h"
#include "ui/RoundedImageLabel.h"
#include "ui/WalletButton.h"
#include "wallet/comments/YetCommentTableViewCell.h"
#include "wallet/orders/CancelOrderTableViewCell.h"
#include "wallet/orders/OrderStateLabel.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/orders/WaitPayViewController.h"

#include <QLabel>

namespace {

TEST(OrderPixelsTest, RowsDrawTheirTextsStatesAndButtonsInThePalette) {
    support::CellTable table;
    auto* completed = CancelOrderTableViewCell::newCell();
    completed->setDataModel(OrderModel::modelWithDic(
        {{"state", "1"}, {"mchName", "小面私房菜"}, {"tranTime", "2016-08-25"}}));
    auto* cancelled = CancelOrderTableViewCell::newCell();
    cancelled->setDataModel(OrderModel::modelWithDic({{"state", "5"}, {"mchName", "途安汽修"}}));
    auto* unpaid = WaitPayTableViewCell::newCell();
    unpaid->setDataModel(OrderModel::modelWithDic({{"totalAmount", "40"}, {"mchName", "悦颜"}}));
    auto* comment = YetCommentTableViewCell::newCell();
    comment->setDataModel(YetCommentModel::modelWithDic(
        {{"mchName", "江景客栈"}, {"consumeTime", "2016-07-20"}, {"content", "味道很好"}}));
    // All four rows go into one table, so each is laid out at its row height before it is grabbed.
    // The comment row gets 120.
    table.addRow(completed, CancelOrderTableViewCell::kRowHeight);
    table.addRow(cancelled, CancelOrderTableViewCell::kRowHeight);
    table.addRow(unpaid, WaitPayTableViewCell::kRowHeight);
    table.addRow(comment, 120);

    // The name is in the text colour, the time in the secondary one.
    EXPECT_GT(support::countColor(support::grabShown(completed->nameLabel), ui::textColor(), 40),
              10);
    EXPECT_GT(support::countColor(support::grabShown(completed->time_label),
                                  ui::secondaryTextColor(), 40),
              10);

    // The state's word and frame: accent for a completed order, grey for a cancelled one.
    const QImage done = support::grabShown(completed->statusLabel);
    const QImage gone = support::grabShown(cancelled->statusLabel);
    EXPECT_GT(support::countColor(done, ui::accentColor(), 30), 40);
    // Zero pixels near the other colour proves the style is all one colour, not a mix of accent
    // and grey.
    EXPECT_EQ(support::countColor(done, ui::secondaryTextColor(), 10), 0);
    EXPECT_GT(support::countColor(gone, ui::secondaryTextColor(), 30), 40);
    EXPECT_EQ(support::countColor(gone, ui::accentColor(), 10), 0);

    // The pay button is an accent pill; the cancel button only a grey frame.
    const QImage pay = support::grabShown(unpaid->sure_btn);
    // The pixel near the top middle lies inside the pay button's fill, which is accent. The same
    // spot on the cancel button is white, with only its frame drawn in grey.
    EXPECT_TRUE(support::sameColor(support::colorAt(pay, {pay.width() / 2, 3}), ui::accentColor()));
    const QImage cancel = support::grabShown(unpaid->cancel_btn);
    EXPECT_TRUE(support::sameColor(support::colorAt(cancel, {cancel.width() / 2, 4}), Qt::white));
    EXPECT_GT(support::countColor(cancel, ui::secondaryTextColor(), 30), 40);

    // The merchant's picture is a disc: its corners show the white card.
    QPixmap picture(50, 50);
    picture.fill(ui::accentColor());
    completed->headImage->setPixmap(picture);
    const QImage head = support::grabShown(completed->headImage);
    EXPECT_TRUE(support::sameColor(support::colorAt(head, {25, 25}), ui::accentColor()));
    EXPECT_TRUE(support::sameColor(support::colorAt(head, {2, 2}), Qt::white));

    EXPECT_GT(support::countColor(support::grabShown(comment->comment_detail_label),
                                  ui::secondaryTextColor(), 40),
              10);
}

class PayViewPixelsTest : public OrdersFixture {};

TEST_F(PayViewPixelsTest, TheBoxTurnsToTheAccentAfterAWrongPassword) {
    // One unpaid order, so dataSouceArray().first() is that order when the overlay is shown for
    // it.
    replyPage(QStringLiteral("user/order/get"),
              {QJsonObject{{"orderId", "A"}, {"totalAmount", "40"}, {"state", "0"}}});
    auto* screen = push(new WaitPayViewController);
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/order/get"), 1));
    PayView* overlay = screen->payView();
    screen->showPayView(screen->dataSouceArray().first());
    // The password box's geometry is moved by the position of its parent item_view in the window,
    // so the counts below look only inside the box in the window grab.
    const QRect box = overlay->password_view->geometry().translated(
        overlay->item_view->mapTo(window.get(), QPoint()));

    QImage shown = support::grabWindow(window.get());
    // The screen behind is dimmed, the panel white, the box framed in grey.
    EXPECT_FALSE(
        support::sameColor(support::colorAt(shown, {5, 30}), ui::gradientStartColor(), 20));
    EXPECT_GT(support::countColor(shown, box, ui::whitegrayColor(), 8), 60);
    EXPECT_EQ(support::countColor(shown, box, ui::accentColor(), 12), 0);

    // The confirm answer refuses with "-1" and "密码错误". After the request is handled, the box frame
    // turns accent and the error label draws in accent.
    peer->replyEnvelope(QStringLiteral("user/order/confirm"), QJsonValue::Null, "-1", "密码错误");
    support::type(overlay->password_tf, "bad");
    support::tap(overlay->sureBtn);
    ASSERT_TRUE(waitForRequests(QStringLiteral("user/order/confirm"), 1));
    shown = support::grabWindow(window.get());
    EXPECT_GT(support::countColor(shown, box, ui::accentColor(), 12), 60);
    EXPECT_GT(support::countColor(support::grabShown(overlay->passorError), ui::accentColor(), 40),
              10);
}

} // namespace
