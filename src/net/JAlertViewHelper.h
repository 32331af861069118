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

private:
    using QObject::QObject;
};
