#pragma once

#include <QHash>
#include <QStringList>

namespace support {

// Tells which of some existing files anything opened while it watches (Linux inotify): a file
// that a rich text pulls in as a picture or a style sheet is opened, however it is then used.
class FileOpenWatch {
public:
    explicit FileOpenWatch(const QStringList& paths);
    ~FileOpenWatch();
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // The watched files opened since the watch began, each once, sorted.
    QStringList opened();

private:
    int m_fd = -1;
    QHash<int, QString> m_paths;
    QStringList m_opened;
};

} // namespace support
