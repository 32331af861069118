#include "ui/ChangeNotice.h"

#include "kit/core/NotificationCenter.h"

namespace ui {

// The returned callback ignores the stored JSON and posts name, captured by value.
HttpStored postWhenStored(const QString& name) {
    return [name](const QJsonObject&) {
        kit::NotificationCenter::defaultCenter().postNotificationName(name);
    };
}

} // namespace ui
