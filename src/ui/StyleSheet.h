#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace ui {

// The one style sheet of the application (resources/style/app.qss) with every palette name
// ("@accent") replaced by its colour from ui/Colors.h. Names the palette does not know are left
// as they stand, and listed in unknownNames.
QString styleSheetText(QStringList* unknownNames = nullptr);

// Sets a property that rules of the style sheet select on ("[dot=\"true\"]") and restyles the
// widget by it.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

// Applies the style sheet to the whole application, once; later calls change nothing.
void installStyleSheet();

} // namespace ui
