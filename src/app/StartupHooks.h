#pragma once

#include <QWidget>

#include <functional>

namespace app {

// What fills the window: the root navigation of the app. Until one is set, an empty screen in
// the app's background colour.
void setRootContentFactory(std::function<QWidget*()> factory);
QWidget* makeRootContent();

// Runs first at start, once the settings and the data folder are known and before the
// application delegate: the request layer's load step (reachability monitoring) goes here.
void setStartupHook(std::function<void()> hook);
void runStartupHook();

} // namespace app
