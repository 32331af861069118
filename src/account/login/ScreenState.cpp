#include "account/login/ScreenState.h"

#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"

namespace login {

bool hasLeft(const kit::ViewController* screen) {
    if (!screen)
        return true;
    const kit::NavigationController* navigation = screen->navigationController();
    if (!navigation ||
        !navigation->viewControllers().contains(const_cast<kit::ViewController*>(screen)))
        return true;
    // The root stack fills the window; any other stack was presented, and its dismissal takes
    // its presenter away as it starts.
    const kit::Window* window = kit::Window::keyWindow();
    if (window && window->content() == navigation)
        return false;
    return !navigation->presentingViewController();
}

} // namespace login
