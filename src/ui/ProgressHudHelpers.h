#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QWidget;

// Heads-up panels of a screen, apart from the app's one status overlay. Each operation first
// takes away every panel over the key window and over the screen, then shows its own over the
// key window (the "InSelfView" one over the screen).
namespace ui {

// Text alone; it stays until taken away.
void showHudWithDescription(QWidget* screen, const QString& text);
// Text alone, gone after 1.5 seconds; the second in the given font.
void showHUDAndHidWithDescription(QWidget* screen, const QString& text);
void showHUDAndHidWithDescriptionFont(QWidget* screen, const QString& text, const QFont& font);
// A spinner, alone or over a text.
void showHUDProgress(QWidget* screen);
void showHUDProgressWithString(QWidget* screen, const QString& text);
void showHUDProgressInSelfViewWithString(QWidget* screen, const QString& text);
// Text alone, gone after the delay; then didDismiss runs.
void showHUDWithStr(QWidget* screen, const QString& text, double andHideAfterDelay,
                    std::function<void()> didDismiss);
// Takes every panel away at once.
void hidHUDProgress(QWidget* screen);

} // namespace ui
