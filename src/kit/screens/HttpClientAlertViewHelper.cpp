/*
 * Shows short passing messages through one shared toast. The helper is a lazily created singleton
 * owned by the application object, and its one AlertView has no buttons. showTint() hands
 * kit::post a step that sets the message and shows the toast, and kit::after dismisses that same
 * alert once the duration has passed.
 */
#include "kit/screens/HttpClientAlertViewHelper.h"

#include "kit/screens/JAlertViewHelper.h"

#include "kit/core/Clock.h"
#include "kit/screens/AlertView.h"

#include <QCoreApplication>

HttpClientAlertViewHelper::HttpClientAlertViewHelper(QObject* parent)
    : QObject(parent) {
    // The alert is created up front so the first message does not have to build it.
    alertView();
}

HttpClientAlertViewHelper* HttpClientAlertViewHelper::sharedAlterHelper() {
    // The instance is made once and parented to the application object, so it is deleted with it.
    static HttpClientAlertViewHelper* helper =
        new HttpClientAlertViewHelper(QCoreApplication::instance());
    return helper;
}

kit::AlertView* HttpClientAlertViewHelper::alertView() {
    // The alert goes with the window it was last shown in; a new window gets a new one.
    if (!m_alert)
        m_alert = new kit::AlertView(QString(), QString());
    return m_alert;
}

void HttpClientAlertViewHelper::showTint(const QString& text, double duration) {
    // The text goes through JAlertViewHelper::shownText() before it is captured.
    kit::post(this, [this, text = JAlertViewHelper::shownText(text), duration] {
        kit::AlertView* alert = alertView();
        alert->setMessage(text);
        alert->show();
        kit::after(duration, alert, [this, alert] { hideAlterView(alert); });
    });
}

void HttpClientAlertViewHelper::hideAlterView(kit::AlertView* alert) {
    if (alert)
        alert->dismissWithClickedButtonIndex(0, true);
}
