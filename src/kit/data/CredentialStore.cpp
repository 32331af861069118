/*
 * Keeps secrets as one compact JSON object in an owner-only file, with no cache. Each lookup reads
 * the whole file, and each change reads the current map, alters one key and rewrites the file
 * through OwnerOnlyFiles::write. A missing or unreadable file reads as an empty map, so the next
 * change replaces it.
 */
#include "kit/data/CredentialStore.h"

#include "kit/data/OwnerOnlyFiles.h"
#include "kit/screens/Application.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kit {

CredentialStore& CredentialStore::shared() {
    static CredentialStore store;
    return store;
}

CredentialStore::CredentialStore(QString path)
    : m_path(std::move(path)) {}

QString CredentialStore::path() const {
    return m_path.isEmpty() ? Application::dataFile(QStringLiteral("credentials.json")) : m_path;
}

// A file that cannot be opened gives an empty map, and so does content that is not a JSON object.
QVariantMap CredentialStore::read() const {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

bool CredentialStore::write(const QVariantMap& secrets) const {
    QString error;
    const QByteArray bytes =
        QJsonDocument(QJsonObject::fromVariantMap(secrets)).toJson(QJsonDocument::Compact);
    if (!OwnerOnlyFiles::write(path(), bytes, &error)) {
        // The reason only: a secret never reaches the log.
        qWarning("credentials: cannot write %s: %s", qPrintable(path()), qPrintable(error));
        return false;
    }
    return true;
}

QString CredentialStore::secretForKey(const QString& key) const {
    return read().value(key).toString();
}

bool CredentialStore::setSecret(const QString& secret, const QString& key) {
    QVariantMap secrets = read();
    secrets.insert(key, secret);
    return write(secrets);
}

bool CredentialStore::removeSecretForKey(const QString& key) {
    QVariantMap secrets = read();
    // Removing a key that is not there writes nothing and still counts as success.
    if (!secrets.remove(key))
        return true;
    return write(secrets);
}

} // namespace kit
