/*
 * Supplies the forgotten-password variant of the SMS code form: its spacing, taken from the screen
 * height, and the request that sets the new password. submit receives the phone number, the code
 * and the password digest, and sends them to reset the password. If the stored login belongs to
 * that number, its password digest is dropped. On a success answer the screen pops and shows a
 * message telling the user to log in again.
 */
#include "account/login/ForgetPasswordViewController.h"

#include "account/login/LoginSettings.h"
#include "account/login/ScreenState.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"

ForgetPasswordViewController::ForgetPasswordViewController(QWidget* parent)
    : SmsCodeFormViewController(parent) {
    setObjectName(QStringLiteral("ForgetPasswordViewController"));
}

ForgetPasswordViewController::~ForgetPasswordViewController() = default;

void ForgetPasswordViewController::setLoginConrest() {
    // Spacing scales against a 667-high reference: at 667 the phone field is 120 down and the gaps
    // are 17; a 480-high screen gets fixed gaps of 20 and a button spacing of 30, while phoneTop
    // still scales.
    const double h = kit::Window::screenSize().height();
    phoneTop = h * 120 / 667;
    distance1 = distance2 = distance3 = h * 17 / 667;
    sureBtnheight = h * 50 / 667;
    if (h == 480) {
        distance1 = distance2 = distance3 = 20;
        sureBtnheight = 30;
    }
}

void ForgetPasswordViewController::submit(const QString& phone, const QString& code,
                                          const QString& digest) {
    HttpClient::change(
        *m_sendGuard, this, QStringLiteral("user/findPassword"),
        {{QStringLiteral("phone"), phone},
         {QStringLiteral("verifyCode"), code},
         {QStringLiteral("password"), digest}},
        [phone](const QJsonObject&) {
            // The stored password of this number is stale now; the automatic login must not
            // keep sending it at every start.
            if (LoginSettings::userName() == phone)
                LoginSettings::removePassword();
        },
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            kit::StatusOverlay::dismiss();
            // Nothing happens if the screen was already left or the answer is not a success.
            if (login::hasLeft(this) || !HttpClient::isSuccessResponse(response))
                return;
            if (kit::NavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
            // Shown after the pop starts, so the message appears while the form is leaving.
            kit::StatusOverlay::showSuccessWithStatus(QStringLiteral("找回密码成功,请重新登录"));
        },
        [](const kit::HttpOperation&, const kit::HttpError&) { kit::StatusOverlay::dismiss(); });
}
