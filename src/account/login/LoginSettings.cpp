#include "account/login/LoginSettings.h"

#include "kit/data/CredentialStore.h"
#include "kit/data/UserDefaults.h"
#include "net/TextDigest.h"

namespace {

kit::UserDefaults& defaults() {
    return kit::UserDefaults::standardUserDefaults();
}

kit::CredentialStore& secrets() {
    return kit::CredentialStore::shared();
}

} // namespace

QString LoginSettings::userName() {
    const QVariant value = defaults().objectForKey(kUserNameKey);
    return value.isValid() ? value.toString() : QString();
}

QString LoginSettings::passwordDigest() {
    const QVariant plain = defaults().objectForKey(kPasswordKey);
    if (plain.isValid()) {
        // An older version kept the typed password here, where the automatic login digested it
        // at every send. A digest already in the credential store is the newer of the two.
        if (secrets().secretForKey(kPasswordKey).isNull())
            setPasswordDigest(::passwordDigest(plain.toString()));
        defaults().removeObjectForKey(kPasswordKey);
        defaults().synchronize();
    }
    return secrets().secretForKey(kPasswordKey);
}

void LoginSettings::store(const QString& userName, const QString& passwordDigest) {
    defaults().setObject(userName, kUserNameKey);
    defaults().synchronize();
    setPasswordDigest(passwordDigest);
}

void LoginSettings::setPasswordDigest(const QString& passwordDigest) {
    secrets().setSecret(passwordDigest, kPasswordKey);
}

void LoginSettings::removePassword() {
    secrets().removeSecretForKey(kPasswordKey);
    if (defaults().objectForKey(kPasswordKey).isValid()) {
        defaults().removeObjectForKey(kPasswordKey);
        defaults().synchronize();
    }
}
