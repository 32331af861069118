// Push notification payloads, as the app gets them: at launch (the notification that started it)
// and while it runs, for a logged-in user; an alert the notification brings is followed.
#include "app/AppDelegate.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/Window.h"
#include "kit/services/PushService.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppDelegate* delegate = fuzz::delegate();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const std::optional<QVariantMap> payload = kit::PushService::payloadFromJson(bytes, &error);
    if (!payload) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setCurrentLogined(true);
    session->setIslaunchFormNotifi(false);

    delegate->didFinishLaunchingWithOptions({{AppDelegate::kRemoteNotificationKey, *payload}});
    FUZZ_CHECK(session->islaunchFormNotifi());
    FUZZ_CHECK(session->notificationParms() == *payload);
    fuzz::settle();

    delegate->didReceiveRemoteNotification(*payload);
    fuzz::settle();
    // "去看看" and the like: the last button of an alert leads on.
    for (kit::AlertView* alert : fuzz::window()->findChildren<kit::AlertView*>()) {
        if (alert->isVisible() && alert->numberOfButtons() > 0) {
            alert->dismissWithClickedButtonIndex(alert->numberOfButtons() - 1, false);
            fuzz::settle();
            fuzz::walkLists(fuzz::window());
            break;
        }
    }
    // The service remembers what it was told; a long run must not keep every payload.
    kit::PushService::shared().reset();
    session->setNotificationParms({});
    fuzz::finish();
    return 0;
}
