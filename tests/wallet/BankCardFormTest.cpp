/*
 * Tests the bank card binding form and its pickers: the input filters on card number and phone,
 * the order of checks before sending, the values pickers give when closed without a choice, and
 * how a bind answer changes the session and the screen stack. Each test starts with an unbound
 * session and no card, and a plain success is queued for the bind path. Tests may replace that
 * success with a held or delayed answer.
 */
#include "WalletFixture.h"

#include "kit/data/PropertyList.h"
#include "kit/lists/PickerView.h"
#include "kit/text/CardNumberField.h"
#include "kit/text/TextField.h"
#include "support/CardForm.h"
#include "support/HeldAnswer.h"
#include "ui/WalletButton.h"
#include "wallet/bankcard/BankPickView.h"
#include "wallet/bankcard/BingdingCardViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <chrono>
#include <future>
#include <memory>

namespace {

// The form sends to this single endpoint.
const QString kBindPath = QStringLiteral("user/withdraw/bindBankcard/add");

class BankCardFormTest : public WalletFixture {
protected:
    // A binding flag of "0" and an empty card account make the session unbound before each form
    // opens.
    void SetUp() override {
        WalletFixture::SetUp();
        session()->setBindingFlag(QStringLiteral("0"));
        session()->setBankAccount(QString());
        peer->replyEnvelope(kBindPath, QJsonValue::Null);
    }
    BingdingCardViewController* open() {
        form = push(new BingdingCardViewController);
        return form;
    }
    // open sets this, so the step lambdas can reach the current form.
    BingdingCardViewController* form = nullptr;
};

} // namespace

// There are nine banks, with ids 1 to 9 in list order. Provinces all carry id 0 and are ordered by
// their numeric keys, so index 10 is the province keyed "10" in the city property list.
TEST(BankPickerTest, BanksInTheirOrderAndProvincesInNumericOrder) {
    const QList<QVariantMap> banks = BankPickView::banks();
    ASSERT_EQ(banks.size(), 9);
    EXPECT_EQ(banks.first().value("bankName"), "中国银行");
    EXPECT_EQ(banks.first().value("bankId"), "1");
    EXPECT_EQ(banks.last().value("bankName"), "农村信用社");
    EXPECT_EQ(banks.last().value("bankId"), "9");

    const QList<QVariantMap> provinces = BankPickView::provinces();
    ASSERT_GT(provinces.size(), 11);
    EXPECT_EQ(provinces.first().value("bankName"), "北京市");
    // Key "10" is the eleventh province, not the third as text order would have it.
    const QVariantMap root = kit::PropertyList::named(QStringLiteral("city")).toMap();
    EXPECT_EQ(provinces.at(10).value("bankName"), root.value("10").toMap().firstKey());
    for (const QVariantMap& province : provinces)
        EXPECT_EQ(province.value("bankId"), "0");
}

TEST_F(BankCardFormTest, CardNumberTakesDigitsOnlyGroupedByFour) {
    open();
    // Sixteen digits are grouped by four with blanks, and letters or a dash typed afterwards are
    // dropped.
    support::type(form->bankCardNu, QStringLiteral("6222021234567890"));
    EXPECT_EQ(form->bankCardNu->text(), "6222 0212 3456 7890");
    support::type(form->bankCardNu, QStringLiteral("a-"));
    EXPECT_EQ(form->bankCardNu->text(), "6222 0212 3456 7890");
    // No control character gets in, a backspace character pasted included.
    QApplication::clipboard()->setText(QStringLiteral("12\b34"));
    form->bankCardNu->paste();
    EXPECT_EQ(form->bankCardNu->text(), "6222 0212 3456 7890");
    // A paste with a letter changes nothing; one with a blank inside is regrouped.
    form->bankCardNu->setText(QString());
    QApplication::clipboard()->setText(QStringLiteral("1234a567"));
    form->bankCardNu->paste();
    EXPECT_EQ(form->bankCardNu->text(), "");
    QApplication::clipboard()->setText(QStringLiteral("1234 5678"));
    form->bankCardNu->paste();
    EXPECT_EQ(form->bankCardNu->text(), "1234 5678");
    // Nineteen digits fit; the twentieth closes the keyboard and is dropped.
    form->bankCardNu->setText(QString());
    support::type(form->bankCardNu, QStringLiteral("6222021234567890123"));
    EXPECT_EQ(form->bankCardNu->text(), "6222 0212 3456 7890 123");
    EXPECT_TRUE(form->bankCardNu->hasFocus());
    // The extra digit is dropped, and the focus leaves only once the flush runs the delayed close.
    support::type(form->bankCardNu, QStringLiteral("4"));
    clock->flush();
    EXPECT_EQ(form->bankCardNu->text(), "6222 0212 3456 7890 123");
    EXPECT_FALSE(form->bankCardNu->hasFocus());
}

TEST_F(BankCardFormTest, PhoneTakesElevenAndThenOnlyDeletions) {
    open();
    // The twelfth digit is refused, while a backspace still works at eleven.
    support::type(form->phoneTF, QStringLiteral("138001380001"));
    EXPECT_EQ(form->phoneTF->text(), "13800138000");
    QTest::keyClick(form->phoneTF, Qt::Key_Backspace);
    EXPECT_EQ(form->phoneTF->text(), "1380013800");
}

TEST_F(BankCardFormTest, EmptyAndMalformedFieldsAreRefusedInTheirOrder) {
    open();
    struct Step {
        std::function<void()> fill;
        QString message;
    };
    // Each step fills just enough for the next check to fail, so the messages show the check
    // order: card number, bank, region, name, phone present, ID present, phone format, ID format.
    const QList<Step> steps = {
        {[] {}, "请输入银行卡号"},
        {[this] { support::type(form->bankCardNu, "6222021234567890"); }, "请选择发卡银行"},
        {[this] { form->bankLabel->setText("中国银行"); }, "请选择地址"},
        // A name of blanks is trimmed to nothing.
        {[this] {
             form->provincesTF->setText("北京市");
             form->nameTF->setText(" \t ");
         },
         "请输入持卡人姓名"},
        {[this] { form->nameTF->setText("  王五\t"); }, "请输入银行预留手机号码"},
        {[this] { support::type(form->phoneTF, "12345"); }, "请输入身份证号码"},
        {[this] { support::type(form->idCardNUTF, "123"); }, "您的电话号码格式不正确"},
        {[this] {
             form->phoneTF->setText(QString());
             support::type(form->phoneTF, "13800138000");
         },
         "您的身份证号码格式不正确"},
    };
    for (const Step& step : steps) {
        step.fill();
        support::tap(form->sureBtn);
        // Each tap shows exactly one message, and closeToasts clears it before the next step.
        EXPECT_EQ(toasts(), QStringList{step.message});
        closeToasts();
    }
    // The name kept on the form is the trimmed one.
    EXPECT_EQ(form->nameTF->text(), "王五");
    settle();
    // No step passes every check, so no request reaches the server.
    EXPECT_TRUE(peer->requests().empty());
}

TEST_F(BankCardFormTest, PickersClosedWithoutAChoiceGiveTheDefaults) {
    open();
    // Opening the bank picker and then the region picker, and leaving both without a choice, fills
    // the first bank with id 1 and the first province.
    form->banLabelBtn();
    clock->flush();
    EXPECT_TRUE(form->bankLabel->hasFocus());
    form->provincesBtn();
    clock->flush();
    form->nameTF->setFocus();
    clock->flush();
    EXPECT_EQ(form->bankLabel->text(), "中国银行");
    EXPECT_EQ(form->bank_id(), "1");
    EXPECT_EQ(form->provincesTF->text(), "北京市");

    // A bank chosen on the wheel.
    form->bankPickerView(form->bankPicker(), "招商银行", "5");
    EXPECT_EQ(form->bankLabel->text(), "招商银行");
    form->banLabelBtn();
    form->nameTF->setFocus();
    clock->flush();
    EXPECT_EQ(form->bankLabel->text(), "招商银行");
    EXPECT_EQ(form->bank_id(), "5");
}

TEST_F(BankCardFormTest, ADoubleTapBindsOnceAndTheSessionHasTheCard) {
    // The held answer keeps the first bind open while the second tap arrives. Only one request is
    // recorded, carrying the form fields and the session token.
    HeldAnswer bound;
    peer->on(kBindPath, bound.envelope());
    open();
    support::fillCardForm(form);
    support::tap(form->sureBtn);
    support::tap(form->sureBtn);
    bound.release();
    ASSERT_TRUE(waitForRequests(kBindPath, 1));
    support::waitFor([&] { return session()->bindingFlag() == "1"; });
    settle();
    ASSERT_EQ(peer->requestsTo(kBindPath).size(), 1u);
    EXPECT_EQ(peer->requestsTo(kBindPath).at(0).form,
              (QMap<QString, QString>{{"bankId", "1"},
                                      {"bankAccount", "6222021234567890"},
                                      {"realName", "王五"},
                                      {"bankPhone", "13800138000"},
                                      {"bankAccountPro", "北京市"},
                                      {"token", "T0K3N"},
                                      {"identity", "11010519491231002X"}}));
    // On success, the session takes the card number and the holder's name, and the stack pops back
    // to the screen named Home.
    EXPECT_TRUE(toasts().contains("绑定成功"));
    EXPECT_EQ(session()->bankAccount(), "6222021234567890");
    EXPECT_EQ(session()->bankAccountRealName(), "王五");
    advance(0.5);
    EXPECT_EQ(top()->objectName(), "Home");
}

TEST_F(BankCardFormTest, ARefusedBindingKeepsTheFormAndTheSession) {
    // Code "1" with a message: the message is shown, the session stays unbound, and the form stays
    // on top with its button usable again.
    peer->replyEnvelope(kBindPath, QJsonValue::Null, QStringLiteral("1"),
                        QStringLiteral("请输入正确的银行卡号"));
    open();
    support::fillCardForm(form);
    support::tap(form->sureBtn);
    ASSERT_TRUE(waitForRequests(kBindPath, 1));
    EXPECT_TRUE(toasts().contains("请输入正确的银行卡号"));
    EXPECT_EQ(session()->bindingFlag(), "0");
    EXPECT_EQ(top(), form);
    EXPECT_TRUE(form->sureBtn->isEnabled());
}

TEST_F(BankCardFormTest, ABindingAnsweredUnderAnotherScreenLeavesTheStackAlone) {
    // The answer waits until another screen covers the form.
    auto covered = std::make_shared<std::promise<void>>();
    std::shared_future<void> coveredFuture = covered->get_future().share();
    peer->on(kBindPath, [coveredFuture](const support::ApiPeer::Request&) {
        coveredFuture.wait_for(std::chrono::seconds(5));
        support::ApiPeer::Reply reply;
        reply.body = R"({"code":"0","message":"","data":null})";
        return reply;
    });
    open();
    support::fillCardForm(form);
    support::tap(form->sureBtn);
    ASSERT_TRUE(support::waitFor([&] { return peer->requestsTo(kBindPath).size() == 1; }));
    // ScreenProbe covers the form before the answer is released.
    push(new ScreenProbe(QStringLiteral("Above"), &log));
    covered->set_value();
    support::waitFor([&] { return session()->bindingFlag() == "1"; });
    settle();
    advance(0.5);
    // The success still binds the session, but the probe stays on top with all three screens in
    // the stack, and the form's button stays disabled.
    EXPECT_EQ(session()->bindingFlag(), "1");
    EXPECT_EQ(top()->objectName(), "Above");
    EXPECT_EQ(navigation->viewControllers().size(), 3);
    EXPECT_FALSE(form->sureBtn->isEnabled());
}
