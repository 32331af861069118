#pragma once

#include <functional>

class QWidget;

namespace kit {
class IntroPager;
}

// The first launch's guide over the home screen: four pictures and the enter button. Nothing
// loads and nothing is located behind it.
namespace HomeGuide {

// The guide was entered on this device before: the screen opens on the list.
bool wasEntered();
void rememberEntered();

// The guide over the whole host; entered runs once the user goes in.
kit::IntroPager* show(QWidget* host, std::function<void()> entered);

} // namespace HomeGuide
