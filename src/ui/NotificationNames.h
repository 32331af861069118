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
};
