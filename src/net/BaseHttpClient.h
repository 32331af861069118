#pragma once

#include "kit/network/HttpTransport.h"
#include "net/HttpCallbacks.h"
#include "net/RequestTemplate.h"

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class AlertViewDelegate;
}

// The request template and its unsigned hooks. Used only through class operations.
class BaseHttpClient : public RequestTemplate<BaseHttpClient> {
public:
    static QString fullUrlWith(const QString& path);
    static std::unique_ptr<kit::HttpTransport> defaultManager();
    static void additionalOperatingWithManager(kit::HttpTransport& manager, QVariantMap& parameter);
    // The token variants' hook: the session's token as the "Authorization" header.
    static void addTokenWithParameter(QVariantMap& parameter, kit::HttpTransport& manager);

    // Plain transfers to an absolute address: no signing, no overlay, no envelope. The
    // completion gets the answer's raw body, or the transport's error.
    using UploadCompletion = std::function<void(const kit::HttpOperation&, const QByteArray& body,
                                                const std::optional<kit::HttpError>& error)>;
    static void uploadFileAtPath(QObject* owner, const QString& path, const QString& url,
                                 kit::HttpTransport::Progress progress,
                                 UploadCompletion completionHandler);
    static void uploadFiles(QObject* owner, const QByteArray& data, const QString& url,
                            kit::HttpTransport::Progress progress,
                            UploadCompletion completionHandler);
    // Saves what the address answers as a file of that name in the data folder's "downloads";
    // success gets the file's path. A name that is not a plain file name is refused.
    static void downloadWithUrl(QObject* owner, const QString& url, const QString& fileName,
                                kit::HttpTransport::Progress downloadBlock,
                                std::function<void(const QString& path)> success,
                                HttpFailure failure);
    static QString downloadFolder();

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
