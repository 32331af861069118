#pragma once

#include <QString>

// The name of every notification that one part of the app posts and another observes, written
// once for the side that posts and the side that observes.
class NotificationNames {
public:
    // The real push device token has arrived: the root logs in with the stored login.
    static const QString kAutoLoginAfterGetDeviceToken;
    // A push notification has been received; its payload is the user information.
    static const QString kRudadIzareruReriru;
    static const QString kLogOutNSNotification;
    static const QString kChangeHeadImageSuccess;
    static const QString kChangeNickNameSucces;
    // A keyword search, with the keyword under "keyword".
    static const QString kSearchKeyWord;

    // What the stored effect of a change posts once the server has taken it, so that the screens
    // that show what it changed need not show what the server no longer holds.
    static const QString kBindBankCardSuccess;
    // An address added, changed, deleted or made the default.
    static const QString kShippingAddressChanged;
    // An order paid or cancelled.
    static const QString kOrderStateChanged;
    static const QString kCommentAddSuccess;
    static const QString kWithdrawSuccess;
};
