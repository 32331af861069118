#include "ui/NotificationNames.h"

const QString NotificationNames::kAutoLoginAfterGetDeviceToken =
    QStringLiteral("AutoLoginAfterGetDeviceToken");
const QString NotificationNames::kRudadIzareruReriru = QStringLiteral("Rudad_Izareru_Reriru");
const QString NotificationNames::kLogOutNSNotification = QStringLiteral("LogOutNSNotification");
const QString NotificationNames::kChangeHeadImageSuccess = QStringLiteral("ChangeHeadImageSuccess");
const QString NotificationNames::kChangeNickNameSucces = QStringLiteral("ChangeNickNameSucces");
const QString NotificationNames::kSearchKeyWord = QStringLiteral("SearchKeyWord");
