/*
 * Shows short alerts that close themselves, through one helper shared by the whole app.
 */
#include "net/JAlertViewHelper.h"

#include "kit/AlertView.h"
#include "kit/Clock.h"

#include <QCoreApplication>

JAlertViewHelper* JAlertViewHelper::shareAlterHelper() {
    // Made on the first call; the application object owns it and deletes it.
    static JAlertViewHelper* helper = new JAlertViewHelper(QCoreApplication::instance());
    return helper;
}

void JAlertViewHelper::showTint(const QString& text, double duration) {
    kit::post(this, [this, text, duration] {
        auto* alert = new kit::AlertView(QString(), text);
        // The alert deletes itself once its dismissal closes it.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->show();
        kit::after(duration, alert, [this, alert] { hideAlterView(alert); });
    });
}

void JAlertViewHelper::hideAlterView(kit::AlertView* alert) {
    if (alert)
        alert->dismissWithClickedButtonIndex(0, true);
}
