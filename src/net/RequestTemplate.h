#pragma once

#include "kit/HttpTransport.h"
#include "kit/StatusOverlay.h"
#include "net/HttpCallbacks.h"

#include <QString>
#include <QVariantMap>

#include <memory>

// The request operations of a client class. Every step is looked up on Client, so a class that
// hides a hook with its own static function gets its own behaviour from the same template.
template <class Client> class RequestTemplate {
public:
    static void POST(const QString& path, const QVariantMap& parameters, HttpSuccess success,
                     HttpFailure failure) {
        Client::POSTWithFullUrl(Client::fullUrlWith(path), parameters, std::move(success),
                                std::move(failure));
    }

    static void GET(const QString& path, const QVariantMap& parameters, HttpSuccess success,
                    HttpFailure failure) {
        Client::GETWithFullUrl(Client::fullUrlWith(path), parameters, std::move(success),
                               std::move(failure));
    }

    static void POSTWithFullUrl(const QString& url, const QVariantMap& parameters,
                                HttpSuccess success, HttpFailure failure) {
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        kit::StatusOverlay::showWithStatus(loadingStatus());
        manager->POST(url, sent, answered(std::move(success)), failed(std::move(failure)));
    }

    static void GETWithFullUrl(const QString& url, const QVariantMap& parameters,
                               HttpSuccess success, HttpFailure failure) {
        kit::StatusOverlay::showWithStatus(loadingStatus());
        std::unique_ptr<kit::HttpTransport> manager = Client::defaultManager();
        QVariantMap sent = parameters;
        Client::additionalOperatingWithManager(*manager, sent);
        manager->GET(url, sent, answered(std::move(success)), failed(std::move(failure)));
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
