#pragma once

#include "kit/network/HttpTransport.h"
#include "kit/screens/StatusOverlay.h"
#include "net/HttpCallbacks.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// The HTTP method of a read: the API takes reads as POST too, so the method says nothing of
// whether a request changes state. That is the verb's to say: `read` or `change`.
enum class HttpMethod { Post, Get };

// How a request went out: as a read, or as a change (sent once, with its guard).
enum class RequestKind { Read, Change };

class RequestSequence;

// The two verbs of the request layer, read and change, and the operations of a client class.
// Every step is looked up on Client, so a class that hides a hook with its own static function
// gets its own behaviour from the same template.
//
// Every request names its owner, the screen or view that waits for the answer: when the owner
// is destroyed first, the request is aborted, the overlay it showed goes, and neither callback
// runs. A null owner stands for the app itself.
template <class Client> class RequestTemplate {
public:
    // A request that leaves the server as it was: a list, a detail, a token, and the logins
    // whose answer belongs to the screen that asked. It may be sent again by Qt's HTTP layer
    // when its connection closes before the answer; it goes with its owner.
    static void read(QObject* owner, const QString& path, const QVariantMap& parameters,
                     HttpSuccess success, HttpFailure failure,
                     HttpMethod method = HttpMethod::Post) {
        readUrl(owner, Client::fullUrlWith(path), parameters, std::move(success),
                std::move(failure), method);
    }

    // A read that goes once per tap, as a change does, though it stores nothing: a login whose
    // answer is the screen's alone, a link to share. It goes out only when `guard` opens an
    // intent for it (false, and nothing sent, while the last one is in flight); the guard opens
    // again when the answer or the failure comes, before the callbacks run, or when the owner
    // goes and takes the read with it.
    static bool read(InFlightGuard& guard, QObject* owner, const QString& path,
                     const QVariantMap& parameters, HttpSuccess success, HttpFailure failure,
                     HttpMethod method = HttpMethod::Post) {
        if (!guard.begin(owner))
            return false;
        read(owner, path, parameters, guard.success(std::move(success)),
             guard.failure(std::move(failure)), method);
        return true;
    }

    // A request that changes state on the server: a payment, a withdrawal, a code sent by SMS, a
    // saved form, the login that follows a registration. It goes out only when `guard` opens an
    // intent for it (one request per tap): false, and nothing sent, while the guard's last intent
    // is in flight. The guard opens again when the answer or the failure comes, before the
    // callbacks run, or when the owner goes. Then:
    // - it reaches the server at most once: when the connection closes before the answer, it is
    //   not sent again on its own; the failure comes as a lost connection, with its network
    //   message, and the user may try again;
    // - it is not tied to its owner, since the server may carry it out whatever becomes of the
    //   screen: its answer is always read (messages, session expiry), and on a success `stored`
    //   puts its effect into what the app keeps, unless a login or a logout came in between (the
    //   effect belonged to the session that sent it). Success and failure, what the screen shows,
    //   run only while the owner is there; the overlay goes with the owner, as for a read.
    // A change is always a POST: Qt sends a GET again whatever the transport says, and only a
    // body that it reads as it goes can be sent once.
    static bool change(InFlightGuard& guard, QObject* owner, const QString& path,
                       const QVariantMap& parameters, HttpStored stored, HttpSuccess success,
                       HttpFailure failure) {
        if (!guard.begin(owner))
            return false;
        sendChange(owner, path, parameters, std::move(stored), guard.success(std::move(success)),
                   guard.failure(std::move(failure)));
        return true;
    }

    // The read verb by the name of its method, with a path or with a full address.
    static void POST(QObject* owner, const QString& path, const QVariantMap& parameters,
                     HttpSuccess success, HttpFailure failure) {
        read(owner, path, parameters, std::move(success), std::move(failure), HttpMethod::Post);
    }

    static void GET(QObject* owner, const QString& path, const QVariantMap& parameters,
                    HttpSuccess success, HttpFailure failure) {
        read(owner, path, parameters, std::move(success), std::move(failure), HttpMethod::Get);
    }

    static void POSTWithFullUrl(QObject* owner, const QString& url, const QVariantMap& parameters,
                                HttpSuccess success, HttpFailure failure) {
        readUrl(owner, url, parameters, std::move(success), std::move(failure), HttpMethod::Post);
    }

    static void GETWithFullUrl(QObject* owner, const QString& url, const QVariantMap& parameters,
                               HttpSuccess success, HttpFailure failure) {
        readUrl(owner, url, parameters, std::move(success), std::move(failure), HttpMethod::Get);
    }

    // For tests: hears each request as it goes out, with its address and its verb.
    using Watch = std::function<void(const QString& url, RequestKind kind)>;
    static void setWatch(Watch watch) { watchSlot() = std::move(watch); }

private:
    friend class RequestSequence;

    // A change whose guard is already held: by the change verb for one request, or by a
    // sequence for several.
    static void sendChange(QObject* owner, const QString& path, const QVariantMap& parameters,
                           HttpStored stored, HttpSuccess success, HttpFailure failure) {
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        manager->setRepeatable(false);
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        kit::StatusOverlay::showWithStatus(loadingStatus());
        const auto screen = std::make_shared<Screen>(owner);
        const quint64 session = QVBUserInfo::shareUserInfos()->loginChanges();
        const QString url = Client::fullUrlWith(path);
        watched(url, RequestKind::Change);
        send(*manager, HttpMethod::Post, nullptr, url, sent,
             answered(
                 [screen, session, stored = std::move(stored), success = std::move(success)](
                     const kit::HttpOperation& operation, const QJsonValue& response) {
                     if (stored && Client::isSuccessResponse(response) &&
                         QVBUserInfo::shareUserInfos()->loginChanges() == session)
                         stored(response.toObject());
                     if (success && screen->isThere())
                         success(operation, response);
                 },
                 screen),
             failed(
                 [screen, failure = std::move(failure)](const kit::HttpOperation& operation,
                                                        const kit::HttpError& error) {
                     if (failure && screen->isThere())
                         failure(operation, error);
                 },
                 screen));
    }

    static void readUrl(QObject* owner, const QString& url, const QVariantMap& parameters,
                        HttpSuccess success, HttpFailure failure, HttpMethod method) {
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        kit::StatusOverlay::showWithStatus(loadingStatus());
        watched(url, RequestKind::Read);
        send(*manager, method, owner, url, sent, answered(std::move(success)),
             failed(std::move(failure)), &kit::StatusOverlay::dismiss);
    }

    static void send(kit::HttpTransport& manager, HttpMethod method, QObject* owner,
                     const QString& url, const QVariantMap& sent,
                     kit::HttpTransport::Success success, kit::HttpTransport::Failure failure,
                     kit::HttpTransport::Dropped dropped = {}) {
        if (method == HttpMethod::Get)
            manager.GET(owner, url, sent, std::move(success), std::move(failure),
                        std::move(dropped));
        else
            manager.POST(owner, url, sent, std::move(success), std::move(failure),
                         std::move(dropped));
    }

    static Watch& watchSlot() {
        static Watch watch;
        return watch;
    }
    static void watched(const QString& url, RequestKind kind) {
        if (const Watch& watch = watchSlot())
            watch(url, kind);
    }

    // The owner of a request that outlives it: whether it is still there, and the overlay it
    // showed, which goes when it goes.
    class Screen {
    public:
        explicit Screen(QObject* owner)
            : m_owner(owner)
            , m_app(!owner) {
            if (owner)
                m_gone = QObject::connect(owner, &QObject::destroyed,
                                          [] { kit::StatusOverlay::dismiss(); });
        }
        ~Screen() { QObject::disconnect(m_gone); }
        Screen(const Screen&) = delete;
        Screen& operator=(const Screen&) = delete;
        bool isThere() const { return m_app || m_owner; }
        // The answer came: the overlay is the answer's to dismiss, not the owner's.
        void answered() { QObject::disconnect(m_gone); }

    private:
        QPointer<QObject> m_owner;
        bool m_app;
        QMetaObject::Connection m_gone;
    };

    static kit::HttpTransport::Success answered(HttpSuccess success,
                                                std::shared_ptr<Screen> screen) {
        return [success = std::move(success), screen](const kit::HttpOperation& operation,
                                                      const QByteArray& body) {
            screen->answered();
            if (screen->isThere())
                kit::StatusOverlay::dismiss();
            Client::handleWithOperation(operation, body, success);
        };
    }

    static kit::HttpTransport::Failure failed(HttpFailure failure, std::shared_ptr<Screen> screen) {
        return [failure = std::move(failure), screen](const kit::HttpOperation& operation,
                                                      const kit::HttpError& error) {
            screen->answered();
            if (screen->isThere())
                kit::StatusOverlay::dismiss();
            Client::failureHandleWithOperation(operation, error, failure);
        };
    }

    static QString loadingStatus() { return QStringLiteral("正在加载..."); }

    static kit::HttpTransport::Success answered(HttpSuccess success) {
        return [success = std::move(success)](const kit::HttpOperation& operation,
                                              const QByteArray& body) {
            kit::StatusOverlay::dismiss();
            Client::handleWithOperation(operation, body, success);
        };
    }

    static kit::HttpTransport::Failure failed(HttpFailure failure) {
        return [failure = std::move(failure)](const kit::HttpOperation& operation,
                                              const kit::HttpError& error) {
            kit::StatusOverlay::dismiss();
            Client::failureHandleWithOperation(operation, error, failure);
        };
    }
};
