#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace sandbox {

// The data folder: the store file, the state file of an earlier version, the uploaded files.
// Password digests and users' pictures are in it, so it is the owner's alone.
class StoreFolder {
public:
    StoreFolder();
    ~StoreFolder();

    // Makes `dataDir` (a temporary folder, removed with this, when empty) and what it holds the
    // owner's alone, also when an older run left them open, and the store file there; false,
    // with the reason, when it cannot.
    bool prepare(const QString& dataDir, QString* error);

    QString path() const { return m_path; }
    QString storePath() const;
    QString statePath() const;
    QString filesDir() const;

    // Writes a file of the data folder whole and the owner's alone, its folder made first; false,
    // with the reason, when it cannot be kept whole: a file already there then keeps what it held.
    static bool keepFile(const QString& folder, const QString& name, const QByteArray& bytes,
                         QString* error);

private:
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_scratch; // the data folder when none was given
};

} // namespace sandbox
