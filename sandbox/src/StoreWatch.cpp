/*
 * Holds one listener behind a mutex; changedBy calls it with the lock held, so set waits for any
 * call in progress.
 */
#include "StoreWatch.h"

namespace sandbox {

void StoreWatch::set(Listener listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

void StoreWatch::changedBy(const QString& path) const {
    std::lock_guard lock(m_mutex);
    if (m_listener)
        m_listener(path);
}

} // namespace sandbox
