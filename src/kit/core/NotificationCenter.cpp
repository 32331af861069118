#include "kit/core/NotificationCenter.h"

#include <algorithm>

namespace kit {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler) {
    // Observers whose owner went are dropped here too, not only when something is posted: screens
    // come and go between posts, and each dead entry holds what its handler captured.
    std::erase_if(m_observers, [](const Observer& o) { return !o.owner; });
    m_observers.push_back({owner, name, std::move(handler), m_nextId++});
}

void NotificationCenter::removeObserver(QObject* owner) {
    std::erase_if(m_observers, [owner](const Observer& o) { return o.owner == owner || !o.owner; });
}

void NotificationCenter::removeObserver(QObject* owner, const QString& name) {
    std::erase_if(m_observers, [&](const Observer& o) {
        return (o.owner == owner && o.name == name) || !o.owner;
    });
}

void NotificationCenter::postNotificationName(const QString& name, const QVariantMap& userInfo) {
    std::erase_if(m_observers, [](const Observer& o) { return !o.owner; });
    // Handlers may add or remove observers; deliver to the ones registered now, by id.
    std::vector<quint64> ids;
    for (const Observer& o : m_observers)
        if (o.name == name)
            ids.push_back(o.id);
    const Notification note{name, userInfo};
    for (quint64 id : ids) {
        auto it = std::find_if(m_observers.begin(), m_observers.end(),
                               [id](const Observer& o) { return o.id == id; });
        if (it == m_observers.end() || !it->owner)
            continue;
        Handler handler = it->handler;
        handler(note);
    }
}

} // namespace kit
