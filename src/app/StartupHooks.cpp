/*
 * Holds two process-wide callbacks in function-local statics: a factory for the window's root
 * widget and a startup hook. Each setter replaces what was set before, and the matching run or
 * make call uses the callback only when one is set.
 */
#include "app/StartupHooks.h"

#include <QPalette>

namespace app {

namespace {

std::function<QWidget*()>& contentFactory() {
    static std::function<QWidget*()> factory;
    return factory;
}

std::function<void()>& startupHook() {
    static std::function<void()> hook;
    return hook;
}

// Auto-fill makes the widget paint its palette's Window colour, so the empty screen shows the
// background colour.
QWidget* placeholderContent() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("rootPlaceholder"));
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(237, 238, 234));
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    return content;
}

} // namespace

void setRootContentFactory(std::function<QWidget*()> factory) {
    contentFactory() = std::move(factory);
}

// A factory that returns null also falls back to the placeholder. The returned widget has no
// parent.
QWidget* makeRootContent() {
    if (contentFactory())
        if (QWidget* content = contentFactory()())
            return content;
    return placeholderContent();
}

void setStartupHook(std::function<void()> hook) {
    startupHook() = std::move(hook);
}

void runStartupHook() {
    if (startupHook())
        startupHook()();
}

} // namespace app
