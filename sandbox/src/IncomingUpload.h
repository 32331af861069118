#pragma once

#include <QCryptographicHash>
#include <QString>
#include <QTemporaryFile>

namespace sandbox {

// The file of an upload as it arrives: written to a temporary file in the folder it is to be
// kept in, its digest taken on the way, and moved into place once the upload is taken. Never
// held in memory beside the request it arrives in.
class IncomingUpload {
public:
    // The temporary file is made in `folder` (made first, the owner's alone).
    explicit IncomingUpload(const QString& folder);
    // Removes the temporary file, unless it was kept.
    ~IncomingUpload();
    IncomingUpload(const IncomingUpload&) = delete;
    IncomingUpload& operator=(const IncomingUpload&) = delete;

    // After a failed write the rest is dropped; finish() then says why.
    void write(const char* data, size_t size);
    // Writes all of it to the disk; false, with the reason, when it cannot be kept whole.
    bool finish(QString* why);
    qint64 size() const { return m_size; }
    // MD5, in lower-case hexadecimal digits.
    QString digest() const;
    // Moves it into its folder as `name`; false, with the reason, when it cannot.
    bool keepAs(const QString& name, QString* why);
    // Removes what uploads cut off by a stop in the middle left in `folder`.
    static void removeLeftovers(const QString& folder);

private:
    QString m_folder;
    QTemporaryFile m_file;
    QCryptographicHash m_hash{QCryptographicHash::Md5};
    qint64 m_size = 0;
    QString m_error;
};

} // namespace sandbox
