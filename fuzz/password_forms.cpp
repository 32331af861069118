// The answers of the password forms: registering (the code of "sms/sendCommonCode", then
// "user/register" and the login that follows it, "user/login"), a forgotten password (the code of
// "sms/sendForgetPwdCode", then "user/findPassword") and a password change ("user/updatePassword").
#include "account/login/EditPasswordViewController.h"
#include "account/login/ForgetPasswordViewController.h"
#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "account/login/RegisterViewController.h"
#include "app/RootViewController.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/text/TextField.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "support/CannedNetwork.h"
#include "support/Harness.h"
#include "ui/SmsCountdownButton.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>

namespace {

const QString kPhone = QStringLiteral("13900139000");

// Whatever the answer, the form is usable again and no spinner is left turning.
void checkSettled(QPushButton* sure) {
    FUZZ_CHECK(!sure || sure->isEnabled());
    const kit::StatusOverlay* overlay = kit::StatusOverlay::current();
    FUZZ_CHECK(!overlay || !overlay->isVisible() || overlay->isShowingSuccess());
}

// A code asked for, then the form filled and sent twice in a row: one request per tap on the
// code button, one for the two taps on the send button.
void fillAndSend(SmsCodeFormViewController* form, const QString& codePath, const QString& path) {
    form->phone_num_tf->setText(kPhone);
    form->verifiBtnTapped();
    form->verifiBtnTapped();
    fuzz::settle();
    FUZZ_CHECK(fuzz::CannedNetwork::requestsTo(codePath) == 1);
    form->verifi_tf->setText(QStringLiteral("123456"));
    form->password_tf->setText(QStringLiteral("654321"));
    form->surePassword_tf->setText(QStringLiteral("654321"));
    form->login_btn();
    form->login_btn();
    FUZZ_CHECK(fuzz::CannedNetwork::requestsTo(path) == 1);
}

void registerAccount(RootViewController* root, const QList<QByteArray>& parts) {
    fuzz::answer(QStringLiteral("sms/sendCommonCode"), parts.value(0));
    fuzz::answer(QStringLiteral("user/register"), parts.value(1));
    fuzz::answer(QStringLiteral("user/login"), parts.value(2));
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    kit::NavigationController* stack = LoginViewController::controller();
    root->presentViewController(stack, false);
    QPointer<RegisterViewController> form = new RegisterViewController;
    stack->pushViewController(form, false);
    fuzz::settle();
    QPointer<QPushButton> sure = form->sureButton;
    fillAndSend(form, QStringLiteral("sms/sendCommonCode"), QStringLiteral("user/register"));
    fuzz::settle();
    // The login goes once, and only after an accepted registration; a session is opened only
    // by a login answer holding a user.
    FUZZ_CHECK(fuzz::CannedNetwork::requestsTo(QStringLiteral("user/login")) <= 1);
    if (session->currentLogined()) {
        FUZZ_CHECK(fuzz::CannedNetwork::requestsTo(QStringLiteral("user/login")) == 1);
        FUZZ_CHECK(LoginSettings::userName() == kPhone);
        FUZZ_CHECK(LoginSettings::passwordDigest() == passwordDigest(QStringLiteral("654321")));
    } else {
        FUZZ_CHECK(!LoginSettings::hasPassword());
    }
    checkSettled(sure);
}

void resetPassword(RootViewController* root, const QList<QByteArray>& parts) {
    fuzz::answer(QStringLiteral("sms/sendForgetPwdCode"), parts.value(0));
    fuzz::answer(QStringLiteral("user/findPassword"), parts.value(1));
    const QString stored = passwordDigest(QStringLiteral("123456"));
    LoginSettings::store(kPhone, stored);
    kit::NavigationController* stack = LoginViewController::controller();
    root->presentViewController(stack, false);
    QPointer<ForgetPasswordViewController> form = new ForgetPasswordViewController;
    stack->pushViewController(form, false);
    fuzz::settle();
    QPointer<QPushButton> sure = form->sureButton;
    fillAndSend(form, QStringLiteral("sms/sendForgetPwdCode"),
                QStringLiteral("user/findPassword"));
    fuzz::settle();
    // An accepted reset forgets the stored password and leaves the form; a refused one keeps
    // both.
    const bool left = !stack->viewControllers().contains(form.data());
    FUZZ_CHECK(LoginSettings::userName() == kPhone);
    FUZZ_CHECK(left == !LoginSettings::hasPassword());
    if (!left)
        FUZZ_CHECK(LoginSettings::passwordDigest() == stored);
    checkSettled(sure);
}

void changePassword(RootViewController* root, const QList<QByteArray>& parts) {
    fuzz::answer(QStringLiteral("user/updatePassword"), parts.value(0));
    const QString old = passwordDigest(QStringLiteral("123456"));
    LoginSettings::store(kPhone, old);
    fuzz::logIn();
    QPointer<EditPasswordViewController> form = new EditPasswordViewController;
    root->pushViewController(form, false);
    fuzz::settle();
    QPointer<QPushButton> sure = form->sureButton;
    form->oldPassword_tf->setText(QStringLiteral("123456"));
    form->pasword_tf->setText(QStringLiteral("654321"));
    form->surePassword_tf->setText(QStringLiteral("654321"));
    form->sure_btn();
    form->sure_btn();
    FUZZ_CHECK(fuzz::CannedNetwork::requestsTo(QStringLiteral("user/updatePassword")) == 1);
    fuzz::settle();
    // The stored password is the new one exactly when the change was accepted (and the form
    // closed), else the old one.
    const QString digest = LoginSettings::passwordDigest();
    FUZZ_CHECK(digest == old || digest == passwordDigest(QStringLiteral("654321")));
    FUZZ_CHECK((digest == old) == root->viewControllers().contains(form.data()));
    checkSettled(sure);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setCurrentLogined(false);
    LoginSettings::removePassword();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    if (fuzz::choice(data, size, 0))
        registerAccount(root, parts);
    else if (fuzz::choice(data, size, 1))
        resetPassword(root, parts);
    else
        changePassword(root, parts);
    fuzz::walkLists(fuzz::window());
    LoginSettings::removePassword();
    *session = QVBUserInfo();
    fuzz::finish();
    return 0;
}
