/*
 * Exercises the pay overlay that the unpaid-orders screen opens from a row's pay button. The
 * fixture serves a page of two unpaid orders, A and B, pushes the screen and waits for that first
 * list load. `payFor` taps a row's button and returns the screen's overlay, which the tests reuse
 * across showings and orders. `confirm` types a password and taps the confirm button. The tests
 * cover the entry state, an empty password, each server answer, reuse of the overlay across
 * orders, the double-tap guard, the painted corners, late answers and a tap on the background.
 */
#include "OrdersFixture.h"

#include "kit/text/TextField.h"
#include "net/TextDigest.h"
#include "support/HeldAnswer.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/RoundedBox.h"
#include "ui/WalletButton.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/result/MoView.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kOrders = QStringLiteral("user/order/get");
const QString kConfirm = QStringLiteral("user/order/confirm");

// An order in state "0"; only the id differs between the two rows.
QJsonObject unpaid(const QString& id) {
    return {{"orderId", id}, {"totalAmount", "63.50"}, {"mchName", "途安汽修"}, {"state", "0"}};
}

class PayViewTest : public OrdersFixture {
protected:
    void SetUp() override {
        OrdersFixture::SetUp();
        replyPage(kOrders, {unpaid("A"), unpaid("B")});
        screen = push(new WaitPayViewController);
        // Asserting here stops the test before any step runs on an empty list.
        ASSERT_TRUE(waitForRequests(kOrders, 1));
    }

    // Taps the pay button of a row: the overlay comes for that order.
    PayView* payFor(int row) {
        // Row `row` of section 0, so `payFor(1)` is order B.
        auto* cell = qobject_cast<WaitPayTableViewCell*>(
            screen->tableView()->cellForRowAtIndexPath({0, row}));
        // Only EXPECT is possible in a function that returns a value; on a missing cell nothing is
        // tapped and the screen's current overlay is still returned.
        EXPECT_NE(cell, nullptr);
        if (cell)
            support::tap(cell->sure_btn);
        return screen->payView();
    }
    void confirm(PayView* overlay, const QString& password) {
        support::type(overlay->password_tf, password);
        support::tap(overlay->sureBtn);
    }
    // The wrong-password state is read from the password box's border taking the accent colour.
    bool borderIsWrong(PayView* overlay) const {
        return overlay->passwordBorderColor() == ui::accentColor();
    }

    WaitPayViewController* screen = nullptr;
};

TEST_F(PayViewTest, TheOverlayCoversTheWholeNavigationViewInItsEntryState) {
    PayView* overlay = payFor(1);
    EXPECT_EQ(overlay->parentWidget(), navigation);
    // Covering the navigation view's whole rect means the overlay also dims the navigation bar.
    EXPECT_EQ(overlay->geometry(), navigation->rect());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->dataModel()->orderId, "B");
    EXPECT_TRUE(overlay->password_view->isVisible());
    EXPECT_TRUE(overlay->password_tf->text().isEmpty());
    EXPECT_FALSE(overlay->passorError->isVisible());
    EXPECT_FALSE(overlay->forgetBtn->isVisible());
    EXPECT_FALSE(overlay->successView->isVisible());
    EXPECT_FALSE(borderIsWrong(overlay));
}

TEST_F(PayViewTest, AnEmptyPasswordSendsNothing) {
    PayView* overlay = payFor(0);
    // The field is empty, so the tap must stop at the prompt toast and keep the overlay open.
    support::tap(overlay->sureBtn);
    settle();
    EXPECT_EQ(sent(kConfirm), 0u);
    EXPECT_TRUE(isShown("请先输入密码"));
    EXPECT_TRUE(overlay->isVisible());
}

TEST_F(PayViewTest, EachAnswerOfTheConfirm) {
    enum class Outcome { Paid, WrongPassword, Closed, Unchanged };
    struct Case {
        const char* name;
        std::function<void(support::ApiPeer&)> answer;
        Outcome outcome;
    };
    // Builds an answer with message "m" and null data; the code key is added only when defined, so
    // the "missing code" case sends no code at all and must still count as paid.
    const auto envelope = [](QJsonValue code) {
        return [code](support::ApiPeer& peer) {
            QJsonObject body{{"message", "m"}, {"data", QJsonValue::Null}};
            if (!code.isUndefined())
                body.insert("code", code);
            peer.replyJson(kConfirm, body);
        };
    };
    // Codes "0" and a missing code pay; "-1" marks a wrong password; "-2" closes and reloads the
    // list; "-5" and an HTTP 500 leave the overlay as it was.
    const Case cases[] = {
        {"0", envelope("0"), Outcome::Paid},
        {"missing code", envelope(QJsonValue::Undefined), Outcome::Paid},
        {"-1", envelope("-1"), Outcome::WrongPassword},
        {"-2", envelope("-2"), Outcome::Closed},
        {"-5", envelope("-5"), Outcome::Unchanged},
        {"failure", [](support::ApiPeer& peer) { peer.replyJson(kConfirm, QJsonObject{}, 500); },
         Outcome::Unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first makes `reloads` count only the order requests caused by this case, not
        // SetUp's first load.
        peer->clearRequests();
        c.answer(*peer);
        PayView* overlay = payFor(0);
        confirm(overlay, "123456");
        ASSERT_TRUE(waitForRequests(kConfirm, 1));
        const auto request = last(kConfirm);
        EXPECT_EQ(request.form.value("orderId"), "A");
        EXPECT_EQ(request.form.value("flag"), "true");
        EXPECT_EQ(request.form.value("token"), "T0KEN");
        // The password goes out as a digest of the typed text, never as the typed text.
        EXPECT_EQ(request.form.value("password"), passwordDigest("123456"));
        settle();
        const size_t reloads = sent(kOrders);
        switch (c.outcome) {
        case Outcome::Paid:
            // The list reloads at once, behind the overlay, which waits for the tick.
            EXPECT_EQ(reloads, 1u);
            EXPECT_TRUE(overlay->isVisible());
            EXPECT_TRUE(overlay->successView->isVisible());
            EXPECT_FALSE(overlay->password_view->isVisible());
            EXPECT_TRUE(overlay->password_tf->text().isEmpty());
            EXPECT_FALSE(overlay->sureBtn->isEnabled());
            // Two seconds on the clock let the success tick finish, and the overlay closes on its
            // own.
            run(2);
            EXPECT_TRUE(overlay->isClosed());
            break;
        case Outcome::WrongPassword:
            EXPECT_EQ(reloads, 0u);
            EXPECT_TRUE(overlay->isVisible());
            EXPECT_TRUE(borderIsWrong(overlay));
            EXPECT_TRUE(overlay->passorError->isVisible());
            EXPECT_TRUE(overlay->forgetBtn->isVisible());
            EXPECT_EQ(overlay->password_tf->text(), "123456");
            EXPECT_TRUE(overlay->sureBtn->isEnabled());
            break;
        case Outcome::Closed:
            EXPECT_EQ(reloads, 1u);
            EXPECT_TRUE(overlay->isClosed());
            break;
        case Outcome::Unchanged:
            EXPECT_EQ(reloads, 0u);
            EXPECT_TRUE(overlay->isVisible());
            EXPECT_FALSE(borderIsWrong(overlay));
            EXPECT_TRUE(overlay->password_view->isVisible());
            EXPECT_TRUE(overlay->sureBtn->isEnabled());
            break;
        }
        // Each case must end closed, so the next `payFor(0)` starts a fresh showing.
        if (!overlay->isClosed())
            support::tap(overlay->cancelBtn);
        ASSERT_TRUE(overlay->isClosed());
        run(2);
        // With `reloads` at 1 this lets the reload's answer be handled before the next case clears
        // the requests; at 0 it returns at once.
        waitForRequests(kOrders, reloads);
    }
}

TEST_F(PayViewTest, AnotherOrderStartsFromTheEntryStateWithOneMark) {
    // Code "-1" puts the overlay into its wrong-password state.
    peer->replyEnvelope(kConfirm, QJsonValue::Null, "-1", "密码错误");
    PayView* overlay = payFor(0);
    confirm(overlay, "bad");
    ASSERT_TRUE(waitForRequests(kConfirm, 1));
    ASSERT_TRUE(overlay->isWrongPasswordShown());
    // A layout pass keeps what the user is looking at.
    overlay->resize(overlay->width(), overlay->height() - 1);
    EXPECT_TRUE(overlay->isWrongPasswordShown());
    EXPECT_EQ(overlay->password_tf->text(), "bad");

    support::tap(overlay->cancelBtn);
    // Reopening for B on the same overlay must reset the error marks, the border and the field.
    payFor(1);
    EXPECT_EQ(overlay->dataModel()->orderId, "B");
    EXPECT_FALSE(overlay->isWrongPasswordShown());
    EXPECT_FALSE(borderIsWrong(overlay));
    EXPECT_TRUE(overlay->password_tf->text().isEmpty());
    // Three close-and-reopen rounds; at the end the success view must still hold exactly one
    // MoView.
    for (int i = 0; i < 3; ++i) {
        overlay->tap();
        payFor(0);
    }
    EXPECT_EQ(overlay->successView->findChildren<MoView*>().size(), 1);
}

TEST_F(PayViewTest, ADoubleTapPaysOnce) {
    HeldAnswer paid;
    peer->on(kConfirm, paid.envelope());
    PayView* overlay = payFor(0);
    support::type(overlay->password_tf, "123456");
    // Calling the action directly bypasses the disabled button, so the guard must sit inside the
    // action itself.
    overlay->sureBtnAction();
    EXPECT_FALSE(overlay->sureBtn->isEnabled()); // until the answer
    // A second call while the first request is held must send nothing.
    overlay->sureBtnAction();
    paid.release();
    ASSERT_TRUE(waitForRequests(kConfirm, 1));
    ASSERT_TRUE(support::waitFor([&] { return overlay->successView->isVisible(); }));
    EXPECT_EQ(sent(kConfirm), 1u);
    // Paid: the button stays off until the overlay has closed.
    overlay->sureBtnAction();
    settle();
    EXPECT_EQ(sent(kConfirm), 1u);
}

TEST_F(PayViewTest, ThePaidPanelKeepsThePanelsRoundedCornersAndTheOrangeDisc) {
    peer->replyEnvelope(kConfirm, QJsonValue::Null, "0", "");
    PayView* overlay = payFor(0);
    confirm(overlay, "123456");
    ASSERT_TRUE(waitForRequests(kConfirm, 1));
    ASSERT_TRUE(overlay->successView->isVisible());
    const QImage shot = support::grabWindow(overlay);
    // The panel's rect is mapped into window coordinates to match the grabbed image.
    const QRect panel(overlay->item_view->mapTo(window.get(), QPoint(0, 0)),
                      overlay->item_view->size());
    // Each corner shows what lies beside the panel there: the dimmed list.
    struct Corner {
        QPoint at, beside;
    };
    // Each sample sits one pixel inward on the panel's diagonal, and its partner three pixels
    // outside horizontally; on a rounded corner both show the dimmed list.
    const Corner corners[] = {
        {panel.topLeft() + QPoint(1, 1), panel.topLeft() + QPoint(-3, 1)},
        {panel.topRight() + QPoint(-1, 1), panel.topRight() + QPoint(3, 1)},
        {panel.bottomLeft() + QPoint(1, -1), panel.bottomLeft() + QPoint(-3, -1)},
        {panel.bottomRight() + QPoint(-1, -1), panel.bottomRight() + QPoint(3, -1)},
    };
    for (const Corner& corner : corners) {
        EXPECT_FALSE(support::sameColor(shot.pixelColor(corner.at), Qt::white));
        EXPECT_TRUE(support::sameColor(shot.pixelColor(corner.at), shot.pixelColor(corner.beside)))
            << corner.at.x() << "," << corner.at.y();
    }
    // Twenty pixels in from the left edge, at mid height, the panel itself is white.
    EXPECT_TRUE(
        support::sameColor(shot.pixelColor(panel.left() + 20, panel.center().y()), Qt::white));
    // Point (40, 12) of the animation view lies on the disc; the colour may differ from the system
    // orange by at most 2.
    const QPoint disc = overlay->anmintionView()->mapTo(window.get(), QPoint(40, 12));
    EXPECT_TRUE(support::sameColor(shot.pixelColor(disc), ui::systemOrangeColor(), 2));
    // Lets the paid overlay close before teardown.
    run(2);
}

TEST_F(PayViewTest, AnAnswerForAnEarlierShowingLeavesTheOverlayAlone) {
    HeldAnswer refused;
    peer->on(kConfirm, refused.envelope("-1", "密码错误"));
    PayView* overlay = payFor(0);
    confirm(overlay, "bad");
    // Closes the showing for A while its refusal is still held.
    overlay->tap();
    payFor(1);
    refused.release(); // the answer for the earlier showing comes after the new one
    ASSERT_TRUE(waitForRequests(kConfirm, 1));
    // The guard opens when the late answer has come.
    ASSERT_TRUE(support::waitFor([&] { return overlay->sureBtn->isEnabled(); }));
    settle();
    // The late "-1" belongs to the showing for A, so order B's showing must show no error.
    EXPECT_FALSE(overlay->isWrongPasswordShown());
    EXPECT_EQ(overlay->dataModel()->orderId, "B");
    EXPECT_TRUE(overlay->sureBtn->isEnabled());
}

TEST_F(PayViewTest, ATapOnTheBackgroundClosesWithoutSending) {
    PayView* overlay = payFor(0);
    support::type(overlay->password_tf, "123456");
    // Clicks point (10, 10) of the dim background, outside the panel.
    QTest::mouseClick(overlay->backView, Qt::LeftButton, {}, QPoint(10, 10));
    clock->flush();
    EXPECT_TRUE(overlay->isClosed());
    settle();
    // The typed password is dropped: closing sends no confirm.
    EXPECT_EQ(sent(kConfirm), 0u);
}

} // namespace
