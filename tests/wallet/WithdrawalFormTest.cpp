/*
 * Tests the withdrawal form WithDrawalViewController from several sides: the static amountFault
 * check and the toast each refused amount produces, the verification code request and its
 * sixty-second countdown, one submission under repeated taps, the result view after a withdrawal,
 * and the arrival line shown for one province. SetUp gives each test a balance of 860.50, a
 * province, and success envelopes for the code and add paths. Tests override these before open()
 * where needed. typeAmount and typeCode clear a field and then type into it through support::type.
 * HeldAnswer keeps a reply back until release(), so taps can land while a request is still
 * pending.
 */
#include "WalletFixture.h"
#include "support/Finger.h"
#include "support/HeldAnswer.h"

#include "kit/text/TextField.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/RoundedBox.h"
#include "ui/SmsCountdownButton.h"
#include "ui/WalletButton.h"
#include "wallet/result/MoView.h"
#include "wallet/withdrawal/WithDrawalResultView.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

const QString kCodePath = QStringLiteral("user/withdraw/sendVerifyCode");
const QString kAddPath = QStringLiteral("user/withdraw/add");

class WithdrawalFormTest : public WalletFixture {
protected:
    void SetUp() override {
        WalletFixture::SetUp();
        session()->setAviableBalance(QStringLiteral("860.50"));
        session()->setProvince(QStringLiteral("四川省"));
        // Default success envelopes with null data for both paths. A test needing a refusal or a
        // held answer registers a new handler after this.
        peer->replyEnvelope(kCodePath, QJsonValue::Null);
        peer->replyEnvelope(kAddPath, QJsonValue::Null);
    }
    WithDrawalViewController* open() {
        form = push(new WithDrawalViewController);
        return form;
    }
    void typeAmount(const QString& amount) {
        // Clearing first makes each call replace the amount instead of extending the text typed in
        // an earlier case.
        form->editMoneyTF->setText(QString());
        support::type(form->editMoneyTF, amount);
    }
    void typeCode(const QString& code) {
        form->codeTF->setText(QString());
        support::type(form->codeTF, code);
    }
    WithDrawalViewController* form = nullptr;
};

} // namespace

TEST(WithdrawalAmountTest, EveryAmountIsCheckedWhole) {
    using Fault = WithDrawalViewController::AmountFault;
    const kit::Money balance = kit::Money::fromText(u"860.50");
    // These cases fix the order of checks: empty first, then over the balance, then not a multiple
    // of ten, then outside 100 to 1000. So 870 is OverBalance although also out of range, and 95
    // is NotMultipleOfTen although also under 100. Non-numeric text, decimals and exponent
    // notation all fail the multiple-of-ten check.
    const QList<std::pair<QString, Fault>> cases = {
        {"", Fault::Empty},
        {"100", Fault::None},
        {"860", Fault::None},
        {"870", Fault::OverBalance}, // beyond the balance, before any other check
        {"95", Fault::NotMultipleOfTen},
        {"90", Fault::OutOfRange},
        {"100.5", Fault::NotMultipleOfTen},
        {"0", Fault::OutOfRange},
        {"-10", Fault::OutOfRange},
        {"abc", Fault::NotMultipleOfTen},
        {"100abc", Fault::NotMultipleOfTen},
        {"1e2", Fault::NotMultipleOfTen},
        {"99999999999999999999", Fault::OverBalance},
    };
    for (const auto& [text, fault] : cases)
        EXPECT_EQ(WithDrawalViewController::amountFault(text, balance), fault)
            << text.toStdString();
    // With 5000 the balance no longer decides. 1010 passes the ceiling of 1000 and is OutOfRange,
    // 1000 itself is allowed, and "1000.00" is refused as not a multiple of ten even though its
    // value is whole.
    const kit::Money rich = kit::Money::fromText(u"5000");
    EXPECT_EQ(WithDrawalViewController::amountFault("1010", rich), Fault::OutOfRange);
    EXPECT_EQ(WithDrawalViewController::amountFault("1000", rich), Fault::None);
    EXPECT_EQ(WithDrawalViewController::amountFault("1000.00", rich), Fault::NotMultipleOfTen);
}

TEST_F(WithdrawalFormTest, RefusedAmountsSendNothingAtEitherStep) {
    session()->setAviableBalance(QStringLiteral("5000"));
    // The balance of 5000 lets 1010 reach the range check, and 6000 is the only case over the
    // balance.
    const QList<std::pair<QString, QString>> cases = {
        {"", "请输入提现金额"},
        {"100.5", "您的提现金额必须是10的整数倍"},
        {"95", "您的提现金额必须是10的整数倍"},
        {"abc", "您的提现金额必须是10的整数倍"},
        {"0", "您的提现金额不能小于100，并且不能超过1000"},
        {"-10", "您的提现金额不能小于100，并且不能超过1000"},
        {"1010", "您的提现金额不能小于100，并且不能超过1000"},
        {"6000", "您的可提现余额不足，请重新输入"},
    };
    open();
    typeCode("123456");
    // Each refused amount must produce the same single toast from both the code button and the
    // submit button. Toasts are closed between taps so each check sees only its own.
    for (const auto& [amount, message] : cases) {
        typeAmount(amount);
        support::tap(form->send_code_btn);
        EXPECT_EQ(toasts(), QStringList{message}) << "code for " << amount.toStdString();
        closeToasts();
        support::tap(form->sure_btn);
        EXPECT_EQ(toasts(), QStringList{message}) << "submit of " << amount.toStdString();
        closeToasts();
    }
    settle();
    // No request left for any refused amount, at either button.
    EXPECT_TRUE(peer->requests().empty());
    // Submit asks for the code after the amount is there.
    typeAmount("100");
    typeCode("");
    support::tap(form->sure_btn);
    EXPECT_EQ(toasts(), QStringList{"请输入验证码"});
}

TEST_F(WithdrawalFormTest, TheBalanceCheckReadsTheSessionNotTheLabel) {
    session()->setAviableBalance(QStringLiteral("150"));
    open();
    EXPECT_EQ(form->moneyLabel->text(), "150.00");
    // Overwriting the label with a large figure must not let 200 pass, because the check uses the
    // session's 150.
    form->moneyLabel->setText(QStringLiteral("9999.00"));
    typeAmount("200");
    support::tap(form->send_code_btn);
    EXPECT_EQ(toasts(), QStringList{"您的可提现余额不足，请重新输入"});
}

TEST_F(WithdrawalFormTest, CodeCountdownRunsSixtyTicksOnTheClock) {
    open();
    typeAmount("100");
    support::tap(form->send_code_btn);
    ASSERT_TRUE(waitForRequests(kCodePath, 1));
    // The code request carries the token and nothing else.
    EXPECT_EQ(peer->requestsTo(kCodePath).at(0).form, (QMap<QString, QString>{{"token", "T0K3N"}}));
    // The countdown starts at 60 once the request is answered, and the button stays disabled while
    // it runs.
    EXPECT_EQ(form->send_code_btn->text(), "重新获取(60)");
    EXPECT_FALSE(form->send_code_btn->isEnabled());
    advance(1);
    EXPECT_EQ(form->send_code_btn->text(), "重新获取(59)");
    // advance() moves the test clock: 1 + 58 seconds leave one tick, and the last second restores
    // the plain label and enables the button.
    advance(58);
    EXPECT_EQ(form->send_code_btn->text(), "重新获取(1)");
    EXPECT_FALSE(form->send_code_btn->isEnabled());
    advance(1);
    EXPECT_EQ(form->send_code_btn->text(), "重新获取");
    EXPECT_TRUE(form->send_code_btn->isEnabled());
}

TEST_F(WithdrawalFormTest, ARefusedCodeRequestLeavesTheButton) {
    // The code path now answers with code "1" and a message. The button keeps its first label and
    // stays enabled, and the message appears as a toast.
    peer->replyEnvelope(kCodePath, QJsonValue::Null, QStringLiteral("1"), QStringLiteral("太频繁"));
    open();
    typeAmount("100");
    support::tap(form->send_code_btn);
    ASSERT_TRUE(waitForRequests(kCodePath, 1));
    EXPECT_EQ(form->send_code_btn->text(), "获取验证码");
    EXPECT_TRUE(form->send_code_btn->isEnabled());
    EXPECT_TRUE(toasts().contains("太频繁"));
}

TEST_F(WithdrawalFormTest, TapsBeforeTheAnswerAskForOneCodeAndARefusalLetsTheNextTapAsk) {
    HeldAnswer refusal;
    peer->on(kCodePath, refusal.envelope("1", "太频繁"));
    open();
    typeAmount("100");
    support::tap(form->send_code_btn);
    support::tap(form->send_code_btn);
    // Two quick taps before any answer put only one request on its way.
    EXPECT_EQ(requestsOnTheirWay(kCodePath), 1);
    ASSERT_TRUE(support::waitFor([&] { return !peer->requestsTo(kCodePath).empty(); }));
    // Still no answer: the button shows no count yet, and one more tap asks nothing either.
    EXPECT_EQ(form->send_code_btn->text(), "获取验证码");
    support::tap(form->send_code_btn);
    EXPECT_EQ(requestsOnTheirWay(kCodePath), 1);

    refusal.release();
    ASSERT_TRUE(support::waitFor([&] { return toasts().contains("太频繁"); }));
    // Once the held refusal is released, nothing is in flight and only one request ever reached
    // the peer.
    EXPECT_EQ(requestsOnTheirWay(kCodePath), 0);
    EXPECT_EQ(peer->requestsTo(kCodePath).size(), 1u);
    closeToasts();

    // The refused intent is over: the next tap is a new one and asks again.
    HeldAnswer sent;
    // A new handler with a held success envelope replaces the refusal for the next tap.
    peer->on(kCodePath, sent.envelope());
    support::tap(form->send_code_btn);
    EXPECT_EQ(requestsOnTheirWay(kCodePath), 1);
    sent.release();
    // Counting starts only once the success answer has arrived.
    ASSERT_TRUE(support::waitFor([&] { return form->send_code_btn->isCounting(); }));
    EXPECT_EQ(form->send_code_btn->text(), "重新获取(60)");
    EXPECT_EQ(peer->requestsTo(kCodePath).size(), 2u);
}

TEST_F(WithdrawalFormTest, ADoubleTapWithdrawsOnceAndTheResultLeadsBack) {
    HeldAnswer withdrawn;
    peer->on(kAddPath, withdrawn.envelope());
    open();
    typeAmount("100");
    typeCode("123456");
    support::tap(form->sure_btn);
    // The second tap lands while the add answer is still held, and it must not send a second add
    // request.
    support::tap(form->sure_btn);
    withdrawn.release();
    ASSERT_TRUE(waitForRequests(kAddPath, 1));
    support::waitFor([&] { return form->resultView() != nullptr; });
    settle();
    EXPECT_EQ(peer->requestsTo(kAddPath).size(), 1u);
    const support::ApiPeer::Request sent = peer->requestsTo(kAddPath).at(0);
    // The add request's form holds exactly the token, the typed code and the typed amount.
    EXPECT_EQ(sent.form,
              (QMap<QString, QString>{
                  {"token", "T0K3N"}, {"verifyCode", "123456"}, {"withdrawAmount", "100"}}));

    WithDrawalResultView* result = form->resultView();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
    // The result view covers the form below its top 64 points, and both form buttons are disabled
    // behind it.
    EXPECT_EQ(result->geometry(), QRect(0, 64, form->width(), form->height() - 64));
    EXPECT_FALSE(form->sure_btn->isEnabled());
    EXPECT_FALSE(form->send_code_btn->isEnabled());
    // The mark runs through and leaves its white tick on the orange disc.
    for (int frame = 0; frame < 120; ++frame)
        advance(1.0 / 60);
    // 120 steps of 1/60 s give the mark two seconds of test clock, after which isWaitingState()
    // must be 0.
    EXPECT_EQ(result->anmintionView->isWaitingState(), 0u);
    const QImage shot = window->grab().toImage();
    const QPoint disc = result->anmintionView->mapTo(window.get(), QPoint(0, 0));
    // The palette's orange, as under the payment's mark.
    EXPECT_EQ(shot.pixelColor(disc + QPoint(40, 12)), ui::systemOrangeColor());
    const QPoint tick = disc + QPoint(34, 55); // the tick's lowest point
    EXPECT_EQ(shot.pixelColor(tick), QColor(Qt::white));

    // The form was the top screen: the result's button leads back.
    support::tap(result->sure_btn);
    advance(0.5);
    EXPECT_EQ(top()->objectName(), "Home");
}

// A quick second tap on "确认提现" lands where the success view's "完成" has just appeared: the
// success view stays until its mark has drawn, and its button leads back only after that.
TEST_F(WithdrawalFormTest, ASecondTapDoesNotCloseTheSuccessViewThatAppearedUnderIt) {
    open();
    typeAmount("100");
    typeCode("123456");
    support::Finger finger(window.get());
    // The finger taps the confirm button's centre in window coordinates, and the second tap reuses
    // the same point.
    const QPoint confirm = support::centreInWindow(form->sure_btn);
    finger.tap(confirm);
    ASSERT_TRUE(waitForRequests(kAddPath, 1));
    ASSERT_TRUE(support::waitFor([&] { return form->resultView() != nullptr; }));
    WithDrawalResultView* result = form->resultView();
    const QPoint done = support::centreInWindow(result->sure_btn);
    // Guards the premise: the done button's centre must lie within 30 points of the confirm point
    // each way, or the second tap would not land on it.
    ASSERT_TRUE(QRect(done - QPoint(30, 30), QSize(60, 60)).contains(confirm))
        << "the two buttons are not under one finger";
    // This tap comes before the mark has drawn. The form stays on top, the result view stays
    // showing, and no further add request goes out.
    finger.tap(confirm);
    advance(0.5);
    EXPECT_EQ(top(), form);
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(peer->requestsTo(kAddPath).size(), 1u);

    // Once the tick is drawn, "完成" leads back.
    for (int frame = 0; frame < 120; ++frame)
        advance(1.0 / 60);
    ASSERT_EQ(result->anmintionView->isWaitingState(), 0u);
    finger.tap(done);
    advance(0.5);
    EXPECT_EQ(top()->objectName(), "Home");
}

TEST_F(WithdrawalFormTest, ChongqingSeesWhatArrivesForTheFormsWholeLife) {
    session()->setProvince(QStringLiteral("重庆市"));
    open();
    EXPECT_TRUE(form->actualLabel->isVisible());
    EXPECT_TRUE(form->alerLabel->isVisible());
    // For this province the arrival row is 50 high and the edit view 152, where other provinces
    // get 101.
    EXPECT_EQ(form->actualViewHeight, 50);
    EXPECT_EQ(form->editViewHeight, 152);
    EXPECT_EQ(form->editView->height(), 152);
    typeAmount("200");
    // The arrival amount is the typed amount less five percent: 200 gives 190.00, and later 330
    // gives 313.50.
    EXPECT_EQ(form->actualLabel->text(), "实际到账金额:190.00元");
    // After a visit to the notice page the line still follows the amount.
    support::tap(form->naviBar()->detail_btn);
    advance(0.5);
    auto* notice = qobject_cast<BaseHtmlViewController*>(top());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->htmlTitle(), "提现说明");
    EXPECT_TRUE(notice->htmlUrl().endsWith("html5/forapp/getMoney-notice.html"));
    navigation->popViewControllerAnimated(false);
    advance(0.5);
    typeAmount("330");
    EXPECT_EQ(form->actualLabel->text(), "实际到账金额:313.50元");
}

TEST_F(WithdrawalFormTest, OtherProvincesSeeNoArrivalLine) {
    // Each province gets its own form, popped before the next one opens.
    for (const QString& province : {QStringLiteral("四川省"), QString()}) {
        session()->setProvince(province);
        open();
        EXPECT_FALSE(form->actualView->isVisible());
        EXPECT_FALSE(form->alerLabel->isVisible());
        EXPECT_EQ(form->editView->height(), 101);
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(WithdrawalFormTest, EachFormCountsOnItsOwnAndStopsWhenItGoes) {
    open();
    typeAmount("100");
    support::tap(form->send_code_btn);
    ASSERT_TRUE(waitForRequests(kCodePath, 1));
    // Ten seconds into the count, the first form shows 50.
    advance(10);
    EXPECT_EQ(form->send_code_btn->text(), "重新获取(50)");
    // The first form goes while it counts; a new one starts from 60 and is not drained.
    navigation->popViewControllerAnimated(false);
    advance(0.5);
    // Delivers deferred deletions so the popped form is destroyed before the second opens. This
    // shows the count belongs to each form and is not shared with one that is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    typeAmount("100");
    support::tap(form->send_code_btn);
    ASSERT_TRUE(waitForRequests(kCodePath, 2));
    // The new form starts from 60 and loses one per second, so 5 seconds give 55.
    EXPECT_EQ(form->send_code_btn->text(), "重新获取(60)");
    advance(5);
    EXPECT_EQ(form->send_code_btn->text(), "重新获取(55)");
}
