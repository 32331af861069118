#pragma once

#include <QObject>

namespace kit {
class AlertView;
}

// The message toast: every call shows its own alert, which closes itself after its duration.
class JAlertViewHelper : public QObject {
    Q_OBJECT
public:
    static JAlertViewHelper* shareAlterHelper();

    // Safe from any thread: the alert is made on the main thread after the current work.
    void showTint(const QString& text, double duration);
    void hideAlterView(kit::AlertView* alert);

    // What a short message shows of a text: at most kMaxShownCharacters characters (as a reader
    // counts them, so no character is split), then "…". A server's message or body can be
    // megabytes long, and laying that out would freeze the app.
    static constexpr int kMaxShownCharacters = 300;
    static QString shownText(const QString& text);

private:
    using QObject::QObject;
};
