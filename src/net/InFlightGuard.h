#pragma once

#include "net/HttpCallbacks.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;
class RequestSequence;
template <class Client> class RequestTemplate;

// One request per intent for an action that changes state or moves money: while the action's
// requests are on their way the action cannot start again, so a double tap sends once. The guard
// opens again when the answer or the failure arrives, or when the requests' owner goes.
// A screen holds the guard and hands it to the request layer, which alone begins and ends its
// intents:
//
//     HttpClient::change(*m_sendGuard, this, path, parameters, stored, success, failure);
//     HttpClient::read(*m_loginGuard, this, path, parameters, success, failure);
//     HttpClient::sequence(*m_avatarGuard, this, [](const RequestSequence& steps) { ... });
class InFlightGuard : public QObject {
    Q_OBJECT
public:
    explicit InFlightGuard(QObject* parent = nullptr);

    // A button to disable while the action is in flight; optional.
    void setButton(QAbstractButton* button);

    bool isInFlight() const { return m_inFlight; }
    // The action is done for good (a form whose change went through, on its way out): the guard
    // stays shut, and nothing that an earlier intent left on its way opens it.
    void keepShut();

private:
    template <class Client> friend class RequestTemplate;
    friend class RequestSequence;

    // Starts an intent whose requests belong to owner; false while one is in flight, and then
    // nothing must be sent.
    bool begin(QObject* owner);
    quint64 intent() const { return m_intent; }
    // Ends the intent if it is still the one in flight: what an ended intent leaves behind
    // never opens a later one.
    void release(quint64 intent);
    // The callbacks of a single request of the current intent: each ends the intent before the
    // caller's runs.
    HttpSuccess success(HttpSuccess callback);
    HttpFailure failure(HttpFailure callback);

    void end();
    void setInFlight(bool inFlight);

    bool m_inFlight = false;
    // Tells apart the intents, so that a callback of an ended one opens nothing.
    quint64 m_intent = 0;
    QPointer<QAbstractButton> m_button;
    QMetaObject::Connection m_ownerGone;
};
