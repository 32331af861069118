#pragma once

#include <QObject>
#include <QPointer>

namespace kit {
class AlertView;
}

// The request layer's network messages, all in one reused alert. A message that follows another
// within that one's duration closes when the earlier one was due.
class HttpClientAlertViewHelper : public QObject {
    Q_OBJECT
public:
    static HttpClientAlertViewHelper* sharedAlterHelper();

    // Safe from any thread: the alert is updated on the main thread after the current work.
    void showTint(const QString& text, double duration);
    void hideAlterView(kit::AlertView* alert);

    kit::AlertView* alertView();

private:
    explicit HttpClientAlertViewHelper(QObject* parent);
    QPointer<kit::AlertView> m_alert;
};
