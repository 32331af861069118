/*
 * Shows heads-up panels for a screen: each public helper goes through showFresh, which first takes
 * away every panel over the key window and over the screen and then adds one new panel. Panels go
 * over the key window when there is one, else over the screen; only the InSelfView variant uses
 * the screen directly. The variants differ only in mode (text or spinner), optional font and
 * whether a delayed hide, with an optional callback, is set on the new panel.
 */
#include "ui/ProgressHudHelpers.h"

#include "kit/screens/ProgressHud.h"
#include "kit/screens/Window.h"

#include <optional>

namespace ui {

using kit::ProgressHud;

namespace {

// Delay, in seconds, used by the two self-hiding text variants.
constexpr double kHideSeconds = 1.5;

// The panel goes over the key window, or over the screen itself when there is none.
QWidget* keyWindowOr(QWidget* screen) {
    QWidget* window = kit::Window::keyWindow();
    return window ? window : screen;
}

ProgressHud* showFresh(QWidget* screen, QWidget* over, ProgressHud::Mode mode, const QString& text,
                       const std::optional<QFont>& font = std::nullopt) {
    // Clears both places a panel may sit before adding another, so repeated calls never stack
    // panels.
    hidHUDProgress(screen);
    return ProgressHud::showHUDAddedTo(over, mode, text, font);
}

} // namespace

void showHudWithDescription(QWidget* screen, const QString& text) {
    showFresh(screen, keyWindowOr(screen), ProgressHud::Mode::Text, text);
}

void showHUDAndHidWithDescription(QWidget* screen, const QString& text) {
    // showHUDAddedTo may give back no panel; the hide is scheduled only when it does.
    if (ProgressHud* hud = showFresh(screen, keyWindowOr(screen), ProgressHud::Mode::Text, text))
        hud->hideAfterDelay(kHideSeconds);
}

void showHUDAndHidWithDescriptionFont(QWidget* screen, const QString& text, const QFont& font) {
    if (ProgressHud* hud =
            showFresh(screen, keyWindowOr(screen), ProgressHud::Mode::Text, text, font))
        hud->hideAfterDelay(kHideSeconds);
}

void showHUDProgress(QWidget* screen) {
    showFresh(screen, keyWindowOr(screen), ProgressHud::Mode::Spinner, {});
}

void showHUDProgressWithString(QWidget* screen, const QString& text) {
    showFresh(screen, keyWindowOr(screen), ProgressHud::Mode::Spinner, text);
}

void showHUDProgressInSelfViewWithString(QWidget* screen, const QString& text) {
    showFresh(screen, screen, ProgressHud::Mode::Spinner, text);
}

void showHUDWithStr(QWidget* screen, const QString& text, double andHideAfterDelay,
                    std::function<void()> didDismiss) {
    if (ProgressHud* hud = showFresh(screen, keyWindowOr(screen), ProgressHud::Mode::Text, text))
        hud->hideAfterDelay(andHideAfterDelay, std::move(didDismiss));
}

// Both hosts are cleared because the helpers add panels either to the key window or to the screen.
void hidHUDProgress(QWidget* screen) {
    ProgressHud::hideAllHUDsForView(kit::Window::keyWindow());
    ProgressHud::hideAllHUDsForView(screen);
}

} // namespace ui
