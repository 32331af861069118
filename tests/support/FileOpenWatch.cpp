/*
 * Opens a non-blocking inotify descriptor and sets one IN_OPEN watch per path, mapping watch
 * descriptors back to their paths. opened drains every queued event and adds each watched path
 * once to a list that persists across calls.
 */
#include "support/FileOpenWatch.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace support {

FileOpenWatch::FileOpenWatch(const QStringList& paths)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const QString& path : paths) {
        const int watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
        // A path that cannot be watched, such as one that does not exist, is silently left out.
        if (watch >= 0)
            m_paths.insert(watch, path);
    }
}

FileOpenWatch::~FileOpenWatch() {
    if (m_fd >= 0)
        close(m_fd);
}

QStringList FileOpenWatch::opened() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The descriptor is non-blocking, so read returns -1 once the queue is empty, and the loop
        // ends.
        const ssize_t size = m_fd >= 0 ? read(m_fd, buffer, sizeof buffer) : -1;
        if (size <= 0)
            break;
        for (ssize_t at = 0; at < size;) {
            inotify_event event;
            // Copied out because an event inside the buffer need not be aligned. Only the fixed
            // part is read, and the name's len bytes are stepped over below.
            std::memcpy(&event, buffer + at, sizeof event);
            const QString path = m_paths.value(event.wd);
            if ((event.mask & IN_OPEN) && !path.isEmpty() && !m_opened.contains(path))
                m_opened << path;
            at += ssize_t(sizeof(inotify_event)) + event.len;
        }
    }
    m_opened.sort();
    return m_opened;
}

} // namespace support
