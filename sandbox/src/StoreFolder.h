#pragma once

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

    // Takes `dataDir` as the data folder; when empty, a temporary folder removed with this.
    void use(const QString& dataDir);
    // Makes the folder and what it holds the owner's alone, also when an older run left them
    // open, and the store file there; false, with the reason, when it cannot.
    bool prepare(QString* error);

    QString storePath() const;
    QString statePath() const;
    QString filesDir() const;

private:
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_scratch; // the data folder when none was given
};

} // namespace sandbox
