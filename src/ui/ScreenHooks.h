#pragma once

#include <functional>

namespace kit {
class ViewController;
}

// Screens of the account that lower libraries open without linking upward: the home tab's login
// gate, the session-expired alert and the wallet's invitation row. src/app fills the hooks at
// start; a hook left empty opens nothing.
class ScreenHooks {
public:
    using Factory = std::function<kit::ViewController*()>;

    // The login screen's own navigation stack, presented modally.
    static void setLoginController(Factory factory);
    // The invitation screen, pushed.
    static void setInvitationController(Factory factory);

    // A new screen from the hook, or none when the hook is empty.
    static kit::ViewController* loginController();
    static kit::ViewController* invitationController();

    // Presents the login screen over from, animated; false when there is none to present, when
    // a login screen is already presented, or when from presents another screen.
    static bool presentLoginController(kit::ViewController* from);
    // Pushes the invitation screen onto from's navigation stack, animated; false when there is
    // no screen or no stack.
    static bool pushInvitationController(kit::ViewController* from);
};
