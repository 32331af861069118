#pragma once

#include "net/HttpCallbacks.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;

// One request per intent for an action that changes state or moves money: while the action's
// request is on its way the action cannot start again, so a double tap sends once. The guard
// opens again when the answer or the failure arrives, or when the request's owner goes.
// HttpClient::change takes the guard and does all of this itself:
//
//     HttpClient::change(*m_sendGuard, this, path, parameters, stored, success, failure);
//
// A read that must also go once per tap (a login whose answer is the screen's alone) begins the
// guard by hand and wraps its callbacks in success() and failure().
class InFlightGuard : public QObject {
    Q_OBJECT
public:
    explicit InFlightGuard(QObject* parent = nullptr);

    // A button to disable while the action is in flight; optional.
    void setButton(QAbstractButton* button);

    bool isInFlight() const { return m_inFlight; }
    // Starts an intent whose request belongs to owner; false while one is in flight, and then
    // nothing must be sent.
    bool begin(QObject* owner);
    void end();

    // The callbacks of the intent's request: each opens the guard before the caller's runs.
    HttpSuccess success(HttpSuccess callback);
    HttpFailure failure(HttpFailure callback);

private:
    void setInFlight(bool inFlight);

    bool m_inFlight = false;
    // Tells apart the intents, so that a callback of an ended one opens nothing.
    quint64 m_intent = 0;
    QPointer<QAbstractButton> m_button;
    QMetaObject::Connection m_ownerGone;
};
