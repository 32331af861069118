#pragma once

#include "kit/network/HttpTransport.h"
#include "kit/screens/StatusOverlay.h"
#include "net/HttpCallbacks.h"
#include "session/QVBUserInfo.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

// The request operations of a client class. Every step is looked up on Client, so a class that
// hides a hook with its own static function gets its own behaviour from the same template.
//
// Every request names its owner, the screen or view that waits for the answer: when the owner
// is destroyed first, the request is aborted, the overlay it showed goes, and neither callback
// runs. A null owner stands for the app itself.
template <class Client> class RequestTemplate {
public:
    static void POST(QObject* owner, const QString& path, const QVariantMap& parameters,
                     HttpSuccess success, HttpFailure failure) {
        Client::POSTWithFullUrl(owner, Client::fullUrlWith(path), parameters, std::move(success),
                                std::move(failure));
    }

    static void GET(QObject* owner, const QString& path, const QVariantMap& parameters,
                    HttpSuccess success, HttpFailure failure) {
        Client::GETWithFullUrl(owner, Client::fullUrlWith(path), parameters, std::move(success),
                               std::move(failure));
    }

    static void POSTWithFullUrl(QObject* owner, const QString& url, const QVariantMap& parameters,
                                HttpSuccess success, HttpFailure failure) {
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        kit::StatusOverlay::showWithStatus(loadingStatus());
        manager->POST(owner, url, sent, answered(std::move(success)), failed(std::move(failure)),
                      &kit::StatusOverlay::dismiss);
    }

    static void GETWithFullUrl(QObject* owner, const QString& url, const QVariantMap& parameters,
                               HttpSuccess success, HttpFailure failure) {
        kit::StatusOverlay::showWithStatus(loadingStatus());
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        manager->GET(owner, url, sent, answered(std::move(success)), failed(std::move(failure)),
                     &kit::StatusOverlay::dismiss);
    }

    // A request that changes state on the server: a payment, a withdrawal, a code sent by SMS, a
    // saved form, the login that follows a registration. The caller says so by sending it here,
    // and then:
    // - it reaches the server at most once: when the connection closes before the answer, it is
    //   not sent again on its own; the failure comes as a lost connection, with its network
    //   message, and the user may try again;
    // - it is not tied to its owner, since the server may carry it out whatever becomes of the
    //   screen: its answer is always read (messages, session expiry), and on a success `stored`
    //   puts its effect into what the app keeps, unless a login or a logout came in between (the
    //   effect belonged to the session that sent it). Success and failure, what the screen shows,
    //   run only while the owner is there; the overlay goes with the owner, as for a read.
    static void POSTChange(QObject* owner, const QString& path, const QVariantMap& parameters,
                           HttpStored stored, HttpSuccess success, HttpFailure failure) {
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        manager->setRepeatable(false);
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        kit::StatusOverlay::showWithStatus(loadingStatus());
        const auto screen = std::make_shared<Screen>(owner);
        const quint64 session = QVBUserInfo::shareUserInfos()->loginChanges();
        manager->POST(
            nullptr, Client::fullUrlWith(path), sent,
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

    // Each header entry goes out as a request header of its name; the body is the parameters.
    // Signed, read and mapped as above, without the overlay.
    static void POSTHeaderBody(QObject* owner, const QString& path, const QVariantMap& header,
                               const QVariantMap& body, HttpSuccess success, HttpFailure failure) {
        Client::POSTWithFullUrlHeaderBody(owner, Client::fullUrlWith(path), header, body,
                                          std::move(success), std::move(failure));
    }

    static void GETHeaderBody(QObject* owner, const QString& path, const QVariantMap& header,
                              const QVariantMap& body, HttpSuccess success, HttpFailure failure) {
        Client::GETWithFullUrlHeaderBody(owner, Client::fullUrlWith(path), header, body,
                                         std::move(success), std::move(failure));
    }

    static void POSTWithFullUrlHeaderBody(QObject* owner, const QString& url,
                                          const QVariantMap& header, const QVariantMap& body,
                                          HttpSuccess success, HttpFailure failure) {
        QVariantMap sent = body;
        const auto manager = headerBodyManager(header, sent);
        manager->POST(owner, url, sent, answered(std::move(success), false),
                      failed(std::move(failure), false));
    }

    static void GETWithFullUrlHeaderBody(QObject* owner, const QString& url,
                                         const QVariantMap& header, const QVariantMap& body,
                                         HttpSuccess success, HttpFailure failure) {
        QVariantMap sent = body;
        const auto manager = headerBodyManager(header, sent);
        manager->GET(owner, url, sent, answered(std::move(success), false),
                     failed(std::move(failure), false));
    }

    // The token hook, then the signing hook. The answer is read as above; a failure reaches the
    // caller as the transport gave it, with no message. No overlay.
    static void POSTWithToken(QObject* owner, const QString& path, const QVariantMap& parameters,
                              HttpSuccess success, HttpFailure failure) {
        QVariantMap sent = parameters;
        const auto manager = tokenManager(sent);
        manager->POST(owner, Client::fullUrlWith(path), sent, answered(std::move(success), false),
                      unhandled(std::move(failure)));
    }

    static void GETWithToken(QObject* owner, const QString& path, const QVariantMap& parameters,
                             HttpSuccess success, HttpFailure failure) {
        QVariantMap sent = parameters;
        const auto manager = tokenManager(sent);
        manager->GET(owner, Client::fullUrlWith(path), sent, answered(std::move(success), false),
                     unhandled(std::move(failure)));
    }

    // A signed multipart form: the parameters as text parts, then each picture as "filesimg",
    // "image0.jpg", "image1.jpg"... (JPEG at half quality, PNG when no JPEG can be made). The
    // answer is read as above; a failure reaches the caller as the transport gave it. No overlay.
    static void POSTParametersImages(QObject* owner, const QString& path,
                                     const QVariantMap& parameters, const QList<QImage>& images,
                                     HttpSuccess success, HttpFailure failure) {
        const auto manager = Client::defaultManager();
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        manager->POSTMultipart(owner, Client::fullUrlWith(path), sent,
                               imageParts(images, "filesimg", QStringLiteral("image"), 50),
                               answered(std::move(success), false), unhandled(std::move(failure)));
    }

    // The same, signed and then given the token, with the pictures as "upload",
    // "image22220.jpg"... at JPEG quality 0.4.
    static void POSTWithTokenParametersImages(QObject* owner, const QString& path,
                                              const QVariantMap& parameters,
                                              const QList<QImage>& images, HttpSuccess success,
                                              HttpFailure failure) {
        const auto manager = Client::defaultManager();
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        Client::addTokenWithParameter(sent, *manager);
        manager->POSTMultipart(owner, Client::fullUrlWith(path), sent,
                               imageParts(images, "upload", QStringLiteral("image2222"), 40),
                               answered(std::move(success), false), unhandled(std::move(failure)));
    }

    // The pictures as file parts, each declared "image/jpeg" whatever it was encoded as.
    static QList<kit::HttpTransport::FilePart> imageParts(const QList<QImage>& images,
                                                          const QByteArray& name,
                                                          const QString& prefix, int quality) {
        QList<kit::HttpTransport::FilePart> parts;
        for (int i = 0; i < images.size(); ++i) {
            QString extension = QStringLiteral("jpg");
            QByteArray data = encoded(images.at(i), "JPG", quality);
            if (data.isEmpty()) {
                extension = QStringLiteral("png");
                data = encoded(images.at(i), "PNG", -1);
            }
            parts.append({name, prefix + QString::number(i) + QLatin1Char('.') + extension,
                          QByteArrayLiteral("image/jpeg"), data});
        }
        return parts;
    }

private:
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

    static QByteArray encoded(const QImage& image, const char* format, int quality) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&buffer, format, quality))
            return {};
        return data;
    }

    static std::unique_ptr<kit::HttpTransport> headerBodyManager(const QVariantMap& header,
                                                                 QVariantMap& sent) {
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            manager->setValue(kit::HttpTransport::textForm(it.value()), it.key());
        Client::additionalOperatingWithManager(*manager, sent);
        return manager;
    }

    static std::unique_ptr<kit::HttpTransport> tokenManager(QVariantMap& sent) {
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        Client::addTokenWithParameter(sent, *manager);
        Client::additionalOperatingWithManager(*manager, sent);
        return manager;
    }

    static kit::HttpTransport::Failure unhandled(HttpFailure failure) {
        return [failure = std::move(failure)](const kit::HttpOperation& operation,
                                              const kit::HttpError& error) {
            if (failure)
                failure(operation, error);
        };
    }

    static QString loadingStatus() { return QStringLiteral("正在加载..."); }

    static kit::HttpTransport::Success answered(HttpSuccess success, bool overlay = true) {
        return [success = std::move(success), overlay](const kit::HttpOperation& operation,
                                                       const QByteArray& body) {
            if (overlay)
                kit::StatusOverlay::dismiss();
            Client::handleWithOperation(operation, body, success);
        };
    }

    static kit::HttpTransport::Failure failed(HttpFailure failure, bool overlay = true) {
        return [failure = std::move(failure), overlay](const kit::HttpOperation& operation,
                                                       const kit::HttpError& error) {
            if (overlay)
                kit::StatusOverlay::dismiss();
            Client::failureHandleWithOperation(operation, error, failure);
        };
    }
};
