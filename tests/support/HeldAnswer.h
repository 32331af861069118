#pragma once

#include "kit/network/NetworkAccess.h"
#include "support/ApiPeer.h"

#include <QNetworkReply>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// An answer the peer gives only when the test lets it go, so a request stays on its way for as
// long as the test needs, however fast or slow the machine is. The gate opens when it goes, so
// no worker of the peer is left waiting; a minute is the failsafe.
class HeldAnswer {
public:
    HeldAnswer() = default;
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;
    ~HeldAnswer() { release(); }

    // A handler for ApiPeer::on that gives the reply once released.
    support::ApiPeer::Handler handler(support::ApiPeer::Reply reply) const {
        return [state = m_state, reply](const support::ApiPeer::Request&) {
            std::unique_lock lock(state->mutex);
            state->released.wait_for(lock, std::chrono::minutes(1), [&] { return state->open; });
            return reply;
        };
    }
    // The plain envelope {"code": code, "message": message, "data": null}.
    support::ApiPeer::Handler envelope(const QByteArray& code = "0",
                                       const QByteArray& message = {}) const {
        support::ApiPeer::Reply reply;
        reply.body = R"({"code":")" + code + R"(","message":")" + message + R"(","data":null})";
        return handler(reply);
    }

    void release() {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->open = true;
        }
        m_state->released.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The app's requests to an API path that wait for their answer now. Read on the app's side, it
// counts a request the moment a screen sends it, not when the server gets round to reading it,
// so a second one that should not be there shows at once.
inline int requestsOnTheirWay(const QString& path) {
    int count = 0;
    for (const QNetworkReply* reply : kit::NetworkAccess::repliesInFlight()) {
        if (reply->url().path().endsWith(QLatin1Char('/') + path))
            ++count;
    }
    return count;
}
