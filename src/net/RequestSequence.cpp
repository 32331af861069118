/*
 * Counts a sequence's steps that are on their way and releases the guard's intent when the count
 * reaches zero. Each step has one Pending shared by its success and failure callbacks; whichever
 * runs settles it, and the destructor settles a step whose callbacks were dropped. start holds its
 * own Pending while first runs.
 */
#include "net/RequestSequence.h"

#include "net/HttpClient.h"
#include "net/InFlightGuard.h"

namespace {

// A step's callback, which settles the step once it has run.
template <class Pending, class... Args>
std::function<void(Args...)> thenSettle(std::shared_ptr<Pending> pending,
                                        std::function<void(Args...)> callback) {
    // The callback runs before settling, so a next step sent from it raises the count before this
    // step lowers it, and the guard never opens between steps.
    return [pending = std::move(pending), callback = std::move(callback)](Args... args) {
        if (callback)
            callback(args...);
        pending->settle();
    };
}

} // namespace

RequestSequence::Pending::Pending(std::shared_ptr<State> state)
    : m_state(std::move(state)) {
    ++m_state->pending;
}

RequestSequence::Pending::~Pending() {
    settle();
}

void RequestSequence::Pending::settle() {
    // A second settle, from the other callback or the destructor, does nothing.
    if (std::exchange(m_settled, true))
        return;
    // Example: start's Pending makes 1, a read sent in first makes 2, first returns and it is 1,
    // the read answers and it is 0, so the intent ends.
    if (--m_state->pending == 0 && m_state->guard)
        m_state->guard->release(m_state->intent);
}

RequestSequence::RequestSequence(std::shared_ptr<State> state)
    : m_state(std::move(state)) {}

bool RequestSequence::start(InFlightGuard& guard, QObject* owner,
                            const std::function<void(const RequestSequence&)>& first) {
    if (!guard.begin(owner))
        return false;
    auto state = std::make_shared<State>();
    state->guard = &guard;
    state->intent = guard.intent();
    state->owner = owner;
    state->app = !owner;
    // The start counts as a step of its own, so that a first step that sends nothing ends the
    // intent at once.
    Pending opening(state);
    if (first)
        first(RequestSequence(state));
    return true;
}

bool RequestSequence::ownerIsThere() const {
    return m_state->app || m_state->owner;
}

void RequestSequence::read(const QString& path, const QVariantMap& parameters, HttpSuccess success,
                           HttpFailure failure, HttpMethod method) const {
    // A refused step adds nothing to the count, so the settle of the step that tried to send it
    // still ends the intent.
    if (!ownerIsThere())
        return;
    auto pending = std::make_shared<Pending>(m_state);
    HttpClient::read(m_state->owner, path, parameters, thenSettle(pending, std::move(success)),
                     thenSettle(pending, std::move(failure)), method);
}

void RequestSequence::change(const QString& path, const QVariantMap& parameters, HttpStored stored,
                             HttpSuccess success, HttpFailure failure) const {
    if (!ownerIsThere())
        return;
    auto pending = std::make_shared<Pending>(m_state);
    RequestTemplate<HttpClient>::sendChange(m_state->owner, path, parameters, std::move(stored),
                                            thenSettle(pending, std::move(success)),
                                            thenSettle(pending, std::move(failure)));
}
