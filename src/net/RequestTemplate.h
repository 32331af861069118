#pragma once

#include "kit/HttpTransport.h"
#include "kit/StatusOverlay.h"
#include "net/HttpCallbacks.h"

#include <QBuffer>
#include <QImage>
#include <QList>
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
