#include "wallet/WalletScreen.h"

#include "kit/Window.h"

namespace wallet {

QSize screenSize() {
    if (kit::Window* window = kit::Window::keyWindow())
        return window->size();
    return kit::Window::defaultSize();
}

} // namespace wallet

#include <QWidget>

namespace wallet {

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace wallet
