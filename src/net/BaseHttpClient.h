#pragma once

#include "kit/HttpTransport.h"
#include "net/HttpCallbacks.h"
#include "net/RequestTemplate.h"

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace kit {
class AlertViewDelegate;
}

// The request template and its unsigned hooks. Used only through class operations.
class BaseHttpClient : public RequestTemplate<BaseHttpClient> {
public:
    static QString fullUrlWith(const QString& path);
    static std::unique_ptr<kit::HttpTransport> defaultManager();
    static void additionalOperatingWithManager(kit::HttpTransport& manager, QVariantMap& parameter);

    // Reads the JSON envelope: session expiry, server messages. Calls success exactly once.
    static void handleWithOperation(const kit::HttpOperation& operation,
                                    const QByteArray& responseObject, const HttpSuccess& success);
    // Turns transport failures into short network messages. Calls callBack exactly once.
    static void failureHandleWithOperation(const kit::HttpOperation& operation,
                                           const kit::HttpError& error,
                                           const HttpFailure& callBack);

    static bool isNetworkAvailable();
    // Starts the reachability monitor and its notice; the app calls it first thing.
    static void load();

    // "code" read as text ("0" when missing or null) equals "0". Anything but a JSON object
    // fails: there is no envelope to read.
    static bool isSuccessResponse(const QJsonValue& response);
    // The text form of an envelope's "code".
    static QString codeOf(const QJsonObject& envelope);
};
