/*
 * Holds the open-or-shut state of one action and mirrors it on an optional button. begin raises
 * the intent counter; success and failure wrap callbacks that capture that counter, and release
 * ends the intent only while it still matches. A destroyed owner also ends the intent.
 */
#include "net/InFlightGuard.h"

#include <QAbstractButton>

InFlightGuard::InFlightGuard(QObject* parent)
    : QObject(parent) {}

void InFlightGuard::setButton(QAbstractButton* button) {
    // A button set mid-flight takes the current state at once.
    m_button = button;
    if (m_button)
        m_button->setEnabled(!m_inFlight);
}

void InFlightGuard::keepShut() {
    // Dropping the owner link and raising the counter means no earlier callback or owner
    // destruction can open the guard again.
    disconnect(m_ownerGone);
    ++m_intent;
    setInFlight(true);
}

bool InFlightGuard::begin(QObject* owner) {
    if (m_inFlight)
        return false;
    ++m_intent;
    setInFlight(true);
    // An owner that goes takes its requests with it: no answer will come to open the guard.
    if (owner && owner != this)
        m_ownerGone = connect(owner, &QObject::destroyed, this, [this] { end(); });
    return true;
}

void InFlightGuard::release(quint64 intent) {
    if (m_inFlight && intent == m_intent)
        end();
}

void InFlightGuard::end() {
    disconnect(m_ownerGone);
    setInFlight(false);
}

HttpSuccess InFlightGuard::success(HttpSuccess callback) {
    return [guard = QPointer<InFlightGuard>(this), intent = m_intent,
            callback = std::move(callback)](const kit::HttpOperation& operation,
                                            const QJsonValue& response) {
        // A guard deleted before the answer is skipped; the caller's callback still runs.
        if (guard)
            guard->release(intent);
        if (callback)
            callback(operation, response);
    };
}

HttpFailure InFlightGuard::failure(HttpFailure callback) {
    return [guard = QPointer<InFlightGuard>(this), intent = m_intent,
            callback = std::move(callback)](const kit::HttpOperation& operation,
                                            const kit::HttpError& error) {
        if (guard)
            guard->release(intent);
        if (callback)
            callback(operation, error);
    };
}

void InFlightGuard::setInFlight(bool inFlight) {
    m_inFlight = inFlight;
    if (m_button)
        m_button->setEnabled(!inFlight);
}
