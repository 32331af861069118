/*
 * Creates, writes and appends the app's files so that only their owner can reach them. write()
 * goes through QSaveFile, so the old content stays until commit swaps in the new file. append()
 * opens the file in place and tightens its permissions before adding bytes. Each failure returns
 * false and, through fail(), hands the reason to the caller when one is asked for.
 */
#include "kit/data/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kit {

namespace {
bool fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return false;
}
} // namespace

bool OwnerOnlyFiles::makeFolder(const QString& path) {
    // mkpath also succeeds on an existing folder, so its permissions are reset too; created parent
    // folders keep their default permissions.
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, kFolder);
}

bool OwnerOnlyFiles::restrictFile(const QString& path) {
    return QFile::setPermissions(path, kFile);
}

bool OwnerOnlyFiles::isRestrictedFile(const QString& path) {
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo file(path);
    // A folder or a missing path never counts as restricted.
    return file.isFile() && !(file.permissions() & others);
}

bool OwnerOnlyFiles::write(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, file.errorString());
    // The new file takes the place of the old one with these permissions.
    if (!file.setPermissions(kFile) || file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        // Cancelling discards the temporary file, so the old content stays in place.
        file.cancelWriting();
        return fail(error, reason);
    }
    if (!file.commit())
        return fail(error, file.errorString());
    return true;
}

bool OwnerOnlyFiles::append(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return fail(error, file.errorString());
    // Any permission set other than exactly kFile, even an extra owner execute bit, is reset.
    if (file.permissions() != kFile && !file.setPermissions(kFile))
        return fail(error, file.errorString());
    if (file.write(bytes) != bytes.size())
        return fail(error, file.errorString());
    return true;
}

} // namespace kit
