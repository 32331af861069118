#pragma once

namespace kit {
class ViewController;
}

namespace login {

// Whether the screen has been taken off its stack, or its stack is on its way out of a modal
// presentation: an answer that arrives now changes nothing.
bool hasLeft(const kit::ViewController* screen);

} // namespace login
