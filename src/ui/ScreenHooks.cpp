#include "ui/ScreenHooks.h"

#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"

#include <QPointer>

namespace {

ScreenHooks::Factory& loginFactory() {
    static ScreenHooks::Factory factory;
    return factory;
}

ScreenHooks::Factory& invitationFactory() {
    static ScreenHooks::Factory factory;
    return factory;
}

kit::ViewController* make(const ScreenHooks::Factory& factory) {
    return factory ? factory() : nullptr;
}

} // namespace

void ScreenHooks::setLoginController(Factory factory) {
    loginFactory() = std::move(factory);
}

void ScreenHooks::setInvitationController(Factory factory) {
    invitationFactory() = std::move(factory);
}

kit::ViewController* ScreenHooks::loginController() {
    return make(loginFactory());
}

kit::ViewController* ScreenHooks::invitationController() {
    return make(invitationFactory());
}

bool ScreenHooks::presentLoginController(kit::ViewController* from) {
    // One login screen at a time, whoever asks: a second tap on the Mine tab while the first
    // slides in, or the expired-session alert over a login already shown, opens nothing.
    static QPointer<kit::ViewController> shown;
    if (!from || (shown && shown->presentingViewController()))
        return false;
    kit::ViewController* login = loginController();
    if (!login)
        return false;
    from->presentViewController(login, true);
    if (login->presentingViewController() != from) {
        // Refused (from already presents a screen): nobody owns it.
        delete login;
        return false;
    }
    shown = login;
    return true;
}

bool ScreenHooks::pushInvitationController(kit::ViewController* from) {
    kit::NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return false;
    kit::ViewController* invitation = invitationController();
    if (!invitation)
        return false;
    navigation->pushViewController(invitation, true);
    return true;
}
