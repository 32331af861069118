#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace kit {

// The app's data is the user's alone: its folders are 0700 and its files 0600, whatever the
// umask says, since they hold the login name, the device token and secrets.
class OwnerOnlyFiles {
public:
    static constexpr QFileDevice::Permissions kFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    static constexpr QFileDevice::Permissions kFile =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // Creates the folder (and its missing parents) and makes the folder itself owner-only.
    static bool makeFolder(const QString& path);
    // Makes an existing file owner-only.
    static bool restrictFile(const QString& path);
    // Whether the file is there and no one but its owner may read, write or run it.
    static bool isRestrictedFile(const QString& path);
    // Replaces the file's content in one step: a reader sees the old content or the new one,
    // never half of it.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Appends to the file, creating it owner-only.
    static bool append(const QString& path, const QByteArray& bytes, QString* error = nullptr);
};

} // namespace kit
