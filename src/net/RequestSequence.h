#pragma once

#include "net/HttpCallbacks.h"
#include "net/RequestTemplate.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class InFlightGuard;

// Several requests that make one intent, each sent from the answer of the one before (an upload
// token, the upload, the save): the guard stays shut from the first request until the last one
// has answered, and opens once, whichever way the sequence ends: a success, a failure or a
// refusal at any step, a step whose answer never comes because its owner went. Begun by
// HttpClient::sequence, which hands it to the code that sends the first step:
//
//     HttpClient::sequence(*m_guard, this, [this](const RequestSequence& steps) {
//         steps.read(path, {}, [this, steps](const kit::HttpOperation&, const QJsonValue& r) {
//             if (HttpClient::isSuccessResponse(r))
//                 steps.change(...); // the next step; without one the sequence ends here
//         }, {});
//     });
//
// A step's callback that sends the next step keeps the intent going; one that sends none ends it
// once it returns (so the guard is still shut while the last callback runs). Copies are the same
// sequence: a callback keeps one to send the next step.
class RequestSequence {
public:
    // The steps, as the verbs of the same name without the guard, which the sequence holds; each
    // belongs to the sequence's owner. Once the owner is gone no step is sent.
    void read(const QString& path, const QVariantMap& parameters, HttpSuccess success,
              HttpFailure failure, HttpMethod method = HttpMethod::Post) const;
    void change(const QString& path, const QVariantMap& parameters, HttpStored stored,
                HttpSuccess success, HttpFailure failure) const;

    // A step outside the request layer (an upload to the cloud storage): the completion to hand
    // to it, which takes the step's result and is called at most once. One dropped without a
    // call (its owner went) ends the step as well.
    template <class Completion> auto step(Completion completion) const {
        return [pending = std::make_shared<Pending>(m_state),
                completion = std::move(completion)](const auto&... result) {
            completion(result...);
            pending->settle();
        };
    }

private:
    friend class HttpClient;

    // The intent and the steps still on their way.
    struct State {
        QPointer<InFlightGuard> guard;
        quint64 intent = 0;
        QPointer<QObject> owner;
        bool app = false; // a null owner stands for the app itself
        int pending = 0;
    };

    // One step on its way: it settles once, when its callback has run or when the callback goes
    // without having run. The last step to settle ends the intent.
    class Pending {
    public:
        explicit Pending(std::shared_ptr<State> state);
        ~Pending();
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        void settle();

    private:
        std::shared_ptr<State> m_state;
        bool m_settled = false;
    };

    explicit RequestSequence(std::shared_ptr<State> state);
    // Begins an intent on guard and runs first with the new sequence; false, and first not run,
    // while the guard is in flight.
    static bool start(InFlightGuard& guard, QObject* owner,
                      const std::function<void(const RequestSequence&)>& first);
    // The owner to send a step for, or none when it has gone.
    bool ownerIsThere() const;

    std::shared_ptr<State> m_state;
};
