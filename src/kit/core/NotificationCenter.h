#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace kit {

struct Notification {
    QString name;
    QVariantMap userInfo;
};

// Named broadcasts between loosely coupled parts. An observer is tied to an owner object and
// disappears with it, so no observer outlives the screen that registered it.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    void addObserver(QObject* owner, const QString& name, Handler handler);
    void removeObserver(QObject* owner);
    void removeObserver(QObject* owner, const QString& name);
    void postNotificationName(const QString& name, const QVariantMap& userInfo = {});

private:
    struct Observer {
        QPointer<QObject> owner;
        QString name;
        Handler handler;
        quint64 id;
    };
    std::vector<Observer> m_observers;
    quint64 m_nextId = 0;
};

} // namespace kit
