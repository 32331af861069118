// The answer to the automatic login ("user/login", sent when the push device token arrives with a
// login stored), then the notification the app was launched from, shown once that login holds;
// the alert it brings is followed.
#include "account/login/LoginSettings.h"
#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "kit/screens/AlertView.h"
#include "kit/services/PushService.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    AppDelegate* delegate = fuzz::delegate();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("user/login"), parts.value(0));
    const QVariantMap payload =
        kit::PushService::payloadFromJson(parts.value(1))
            .value_or(QVariantMap{{QStringLiteral("page"), QStringLiteral("order")}});

    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setCurrentLogined(false);
    session->setIslaunchFormNotifi(true);
    session->setNotificationParms(payload);
    LoginSettings::store(QStringLiteral("13800138000"), passwordDigest(QStringLiteral("123456")));

    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray(32, '\x2a'));
    fuzz::settle();
    FUZZ_CHECK(!root->isAutoLoginInFlight());
    // The launch notification goes with the login that opens a session, and only with it.
    FUZZ_CHECK(session->islaunchFormNotifi() != session->currentLogined());
    if (session->currentLogined())
        FUZZ_CHECK(!session->token().isNull());
    for (kit::AlertView* alert : fuzz::window()->findChildren<kit::AlertView*>()) {
        if (alert->isVisible() && alert->tag() == RootViewController::kNotificationAlertTag) {
            // "去看看", as a tap gives it: the delegate hears it, then the alert closes.
            root->alertViewClickedButtonAtIndex(alert, 1);
            alert->dismissWithClickedButtonIndex(1, false);
            fuzz::settle();
            fuzz::walkLists(fuzz::window());
            break;
        }
    }

    session->setCurrentLogined(false);
    session->setIslaunchFormNotifi(false);
    session->setNotificationParms({});
    LoginSettings::removePassword();
    kit::PushService::shared().reset();
    fuzz::finish();
    return 0;
}
