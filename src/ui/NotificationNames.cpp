/*
 * Gives each notification name declared in the header its string. Posters and observers must both
 * use these objects, since any string that differs from them would never match. The objects are
 * built during dynamic initialization, so another file's static initializer that reads them may
 * run before they exist.
 */
#include "ui/NotificationNames.h"

const QString NotificationNames::kAutoLoginAfterGetDeviceToken =
    QStringLiteral("AutoLoginAfterGetDeviceToken");
const QString NotificationNames::kRudadIzareruReriru = QStringLiteral("Rudad_Izareru_Reriru");
const QString NotificationNames::kLogOutNSNotification = QStringLiteral("LogOutNSNotification");
const QString NotificationNames::kChangeHeadImageSuccess = QStringLiteral("ChangeHeadImageSuccess");
const QString NotificationNames::kChangeNickNameSucces = QStringLiteral("ChangeNickNameSucces");
const QString NotificationNames::kSearchKeyWord = QStringLiteral("SearchKeyWord");

// The names below are posted once the server has accepted the change.
const QString NotificationNames::kBindBankCardSuccess = QStringLiteral("BindBankCardSuccess");
const QString NotificationNames::kShippingAddressChanged = QStringLiteral("ShippingAddressChanged");
const QString NotificationNames::kOrderStateChanged = QStringLiteral("OrderStateChanged");
const QString NotificationNames::kCommentAddSuccess = QStringLiteral("CommentAddSuccess");
const QString NotificationNames::kWithdrawSuccess = QStringLiteral("WithdrawSuccess");
