#pragma once

#include <QPixmap>
#include <QString>

namespace ui {

// A picture shipped with the app, by its name ("loading_error"); a null picture when there is
// no picture of that name.
QPixmap imageNamed(const QString& name);

} // namespace ui
