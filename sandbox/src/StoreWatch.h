#pragma once

#include <QString>

#include <functional>
#include <mutex>

namespace sandbox {

// For tests: hears what changed the store, by the path of the request that changed it, once
// that request is done.
class StoreWatch {
public:
    using Listener = std::function<void(const QString& path)>;

    void set(Listener listener);
    void changedBy(const QString& path) const;

private:
    mutable std::mutex m_mutex;
    Listener m_listener;
};

} // namespace sandbox
