#include "account/login/ForgetPasswordViewController.h"

#include "account/login/LoginSettings.h"
#include "account/login/ScreenState.h"
#include "kit/NavigationController.h"
#include "kit/StatusOverlay.h"
#include "net/HttpClient.h"

#include <QPointer>

ForgetPasswordViewController::ForgetPasswordViewController(QWidget* parent)
    : SmsCodeFormViewController(parent) {
    setObjectName(QStringLiteral("ForgetPasswordViewController"));
}

ForgetPasswordViewController::~ForgetPasswordViewController() = default;

void ForgetPasswordViewController::setLoginConrest() {
    const double h = login::screenSize().height();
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
    m_sending = true;
    QPointer<ForgetPasswordViewController> self(this);
    HttpClient::POST(
        QStringLiteral("user/findPassword"),
        {{QStringLiteral("phone"), phone},
         {QStringLiteral("verifyCode"), code},
         {QStringLiteral("password"), digest}},
        [self, phone](const kit::HttpOperation&, const QJsonValue& response) {
            if (!self)
                return;
            self->m_sending = false;
            kit::StatusOverlay::dismiss();
            if (login::hasLeft(self) || !HttpClient::isSuccessResponse(response))
                return;
            // The stored password of this number is stale now; the automatic login must not
            // keep sending it at every start.
            if (LoginSettings::userName() == phone)
                LoginSettings::removePassword();
            if (kit::NavigationController* navigation = self->navigationController())
                navigation->popViewControllerAnimated(true);
            kit::StatusOverlay::showSuccessWithStatus(QStringLiteral("找回密码成功,请重新登录"));
        },
        [self](const kit::HttpOperation&, const kit::HttpError&) {
            if (!self)
                return;
            self->m_sending = false;
            kit::StatusOverlay::dismiss();
        });
}
