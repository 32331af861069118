#pragma once

#include <QString>
#include <QVariantMap>

namespace kit {

// Secrets kept between launches (the stored login password digest), apart from the user
// defaults in an owner-only file of their own, replaced whole at every change. Every call reads
// or writes the file, so two stores on one file always agree.
class CredentialStore {
public:
    // The store in the app's data folder.
    static CredentialStore& shared();
    // A store on its own file; an empty path follows the data folder.
    explicit CredentialStore(QString path = {});

    QString path() const;
    QString secretForKey(const QString& key) const;
    bool setSecret(const QString& secret, const QString& key);
    bool removeSecretForKey(const QString& key);

private:
    QVariantMap read() const;
    bool write(const QVariantMap& secrets) const;

    QString m_path;
};

} // namespace kit
