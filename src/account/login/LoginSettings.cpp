#include "account/login/LoginSettings.h"

#include "kit/UserDefaults.h"
#include "net/TextDigest.h"

namespace {

kit::UserDefaults& defaults() {
    return kit::UserDefaults::standardUserDefaults();
}

// Provisional: the digest sits beside the name until the credential store is there.
const QString kDigestKey = QStringLiteral("LoginUserPasswordDigest");

} // namespace

QString LoginSettings::userName() {
    const QVariant value = defaults().objectForKey(kUserNameKey);
    return value.isValid() ? value.toString() : QString();
}

QString LoginSettings::passwordDigest() {
    const QVariant plain = defaults().objectForKey(kPasswordKey);
    if (plain.isValid()) {
        // An older version kept the typed password here.
        setPasswordDigest(::passwordDigest(plain.toString()));
        defaults().removeObjectForKey(kPasswordKey);
        defaults().synchronize();
    }
    const QVariant digest = defaults().objectForKey(kDigestKey);
    return digest.isValid() ? digest.toString() : QString();
}

void LoginSettings::store(const QString& userName, const QString& passwordDigest) {
    defaults().setObject(userName, kUserNameKey);
    defaults().synchronize();
    setPasswordDigest(passwordDigest);
}

void LoginSettings::setPasswordDigest(const QString& passwordDigest) {
    defaults().setObject(passwordDigest, kDigestKey);
    defaults().synchronize();
}

void LoginSettings::removePassword() {
    defaults().removeObjectForKey(kDigestKey);
    defaults().removeObjectForKey(kPasswordKey);
    defaults().synchronize();
}
