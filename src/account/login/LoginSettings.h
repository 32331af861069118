#pragma once

#include <QString>

// What a successful login or registration keeps for the automatic login at the next start: the
// phone number as typed ("LoginUserName", user defaults; the login screen prefills it and the QR
// code shows it) and the password in the form the server is sent, its digest
// ("LoginUserPassword", the credential store). The typed password is never written anywhere.
class LoginSettings {
public:
    static inline const QString kUserNameKey = QStringLiteral("LoginUserName");
    static inline const QString kPasswordKey = QStringLiteral("LoginUserPassword");

    // The stored phone number; null when none is stored.
    static QString userName();
    // The stored password digest; null when none is stored. A plain password that an older
    // version left in the user defaults is digested, moved to the credential store and erased
    // on the first read.
    static QString passwordDigest();
    static bool hasPassword() { return !passwordDigest().isNull(); }

    // Both, the name first: whenever a password is stored a name is stored too.
    static void store(const QString& userName, const QString& passwordDigest);
    static void setPasswordDigest(const QString& passwordDigest);
    // Logging out, or a password that is no longer valid: the name stays.
    static void removePassword();
};
