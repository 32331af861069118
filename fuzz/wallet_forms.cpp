// The answers of the wallet's forms: binding a card ("user/withdraw/bindBankcard/add"), or asking
// for a withdrawal code ("user/withdraw/sendVerifyCode") and withdrawing ("user/withdraw/add").
#include "app/RootViewController.h"
#include "kit/text/CardNumberField.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "ui/SmsCountdownButton.h"
#include "ui/WalletButton.h"
#include "wallet/bankcard/BingdingCardViewController.h"
#include "wallet/withdrawal/WithDrawalResultView.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

namespace {

// Part 0 answers the binding. The flag is set to "0" first, so a "1" afterwards can only come from
// this submission's answer.
void bind(const QList<QByteArray>& parts) {
    fuzz::answer(QStringLiteral("user/withdraw/bindBankcard/add"), parts.value(0));
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setBindingFlag(QStringLiteral("0"));
    auto* form = new BingdingCardViewController;
    fuzz::root()->pushViewController(form, false);
    fuzz::settle();
    // The number is typed with spaces. The check below expects the stored account without them:
    // "6222 0212 3456 7890" becomes "6222021234567890".
    form->bankCardNu->setText(QStringLiteral("6222 0212 3456 7890"));
    form->bankLabel->setText(QStringLiteral("中国银行"));
    form->provincesTF->setText(QStringLiteral("北京市"));
    form->nameTF->setText(QStringLiteral("张三"));
    form->phoneTF->setText(QStringLiteral("13800138000"));
    form->idCardNUTF->setText(QStringLiteral("11010519491231002X"));
    form->bingdingBtn();
    fuzz::settle();
    // Only an accepted binding records the card, and then the card that was sent.
    if (session->bindingFlag() == QLatin1String("1"))
        FUZZ_CHECK(session->bankAccount() == QLatin1String("6222021234567890"));
}

// Part 0 answers the code request and part 1 the withdrawal. The amount of 100 stays inside the
// 860.50 balance set here, and the input's second choice picks the province.
void withdraw(const QList<QByteArray>& parts, bool chongqing) {
    fuzz::answer(QStringLiteral("user/withdraw/sendVerifyCode"), parts.value(0));
    fuzz::answer(QStringLiteral("user/withdraw/add"), parts.value(1));
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setAviableBalance(QStringLiteral("860.50"));
    session->setProvince(chongqing ? QStringLiteral("重庆市") : QStringLiteral("四川省"));
    auto* form = new WithDrawalViewController;
    fuzz::root()->pushViewController(form, false);
    fuzz::settle();
    form->editMoneyTF->setText(QStringLiteral("100"));
    // The steps follow the form's order: ask for a code, type it, then submit.
    form->sendCodeBtn();
    fuzz::settle();
    form->codeTF->setText(QStringLiteral("123456"));
    form->commentBtn();
    fuzz::settle();
    // Once the money has moved, nothing on the form sends again.
    if (form->resultView())
        FUZZ_CHECK(!form->sure_btn->isEnabled() && !form->send_code_btn->isEnabled());
    // Lists on the form are walked whether or not the withdrawal went through.
    fuzz::walkLists(form);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setCurrentLogined(true);
    const QList<QByteArray> parts = fuzz::parts(data, size);
    // The input's first choice runs either the binding or the withdrawal, never both.
    if (fuzz::choice(data, size, 0))
        bind(parts);
    else
        withdraw(parts, fuzz::choice(data, size, 1));
    *session = QVBUserInfo();
    fuzz::finish();
    return 0;
}
