#include "IncomingUpload.h"

#include "kit/data/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace sandbox {

namespace {

// Hidden, so that no key names it: a key starts with a letter, a digit, '_' or '-'.
constexpr const char* kPrefix = ".incoming-";

} // namespace

IncomingUpload::IncomingUpload(const QString& folder)
    : m_folder(folder)
    , m_file(folder + '/' + kPrefix + "XXXXXX") {
    // Made the owner's alone by QTemporaryFile.
    if (!kit::OwnerOnlyFiles::makeFolder(folder))
        m_error = QStringLiteral("cannot make the folder %1").arg(folder);
    else if (!m_file.open())
        m_error = QStringLiteral("cannot write in %1: %2").arg(folder, m_file.errorString());
}

IncomingUpload::~IncomingUpload() = default;

void IncomingUpload::write(const char* data, size_t size) {
    if (!m_error.isEmpty())
        return;
    if (m_file.write(data, qint64(size)) != qint64(size)) {
        m_error = m_file.errorString();
        return;
    }
    m_hash.addData(QByteArrayView(data, qsizetype(size)));
    m_size += qint64(size);
}

bool IncomingUpload::finish(QString* why) {
    if (m_error.isEmpty() && (!m_file.flush() || ::fsync(m_file.handle()) != 0))
        m_error = m_file.errorString().isEmpty() ? QString::fromLocal8Bit(std::strerror(errno))
                                                 : m_file.errorString();
    if (m_error.isEmpty())
        return true;
    *why = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_error);
    return false;
}

QString IncomingUpload::digest() const {
    return QString::fromLatin1(m_hash.result().toHex());
}

bool IncomingUpload::keepAs(const QString& name, QString* why) {
    const QString target = m_folder + '/' + name;
    // Replaces a file no upload holds (one left by a stop between the file and its record), as
    // writing it afresh would.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        *why = QStringLiteral("cannot move %1 to %2: %3")
                   .arg(m_file.fileName(), target, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_file.setAutoRemove(false);
    return true;
}

void IncomingUpload::removeLeftovers(const QString& folder) {
    const QStringList left =
        QDir(folder).entryList({QString::fromLatin1(kPrefix) + '*'}, QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        QFile::remove(folder + '/' + name);
}

} // namespace sandbox
