/*
 * Returns the key window's size, or the default window size when there is no key window.
 */
#include "wallet/WalletScreen.h"

#include "kit/screens/Window.h"

namespace wallet {

QSize screenSize() {
    if (kit::Window* window = kit::Window::keyWindow())
        return window->size();
    return kit::Window::defaultSize();
}

} // namespace wallet
