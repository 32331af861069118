#pragma once

#include "net/HttpCallbacks.h"

#include <QString>

namespace ui {

// The stored effect of a change that leaves nothing in what the app keeps: it only tells the
// screens that show what the change touched, by posting the notification of name (one of
// NotificationNames), so that they follow the server even when the sending screen has gone.
HttpStored postWhenStored(const QString& name);

} // namespace ui
