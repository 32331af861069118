#pragma once

#include "kit/HttpTransport.h"
#include "kit/StatusOverlay.h"
#include "net/HttpCallbacks.h"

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

private:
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
