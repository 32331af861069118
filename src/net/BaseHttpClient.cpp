/*
 * Shared HTTP plumbing. It resolves request addresses against the apiBaseUrl setting and wraps the
 * transport's uploads and downloads so that one completion, or a success and a failure callback,
 * is called. It also turns response envelopes and transport errors into the app's tints and
 * alerts. handleWithOperation reads the code of a JSON object body: -300 resets the session with a
 * single login-expired alert, other non-zero codes are tinted, and the parsed body is always
 * handed on. failureHandleWithOperation picks its message by network state, known transport
 * descriptions and the body, and load starts reachability monitoring once.
 */
#include "net/BaseHttpClient.h"

#include "kit/data/OwnerOnlyFiles.h"
#include "kit/network/ReachabilityMonitor.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/Application.h"
#include "kit/screens/HttpClientAlertViewHelper.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/Window.h"
#include "session/QVBUserInfo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// The root screen of the key window answers the expiry alert (it presents the login screen).
kit::AlertViewDelegate* rootScreenOfKeyWindow() {
    // Null when there is no key window or its content is no AlertViewDelegate.
    kit::Window* window = kit::Window::keyWindow();
    return window ? dynamic_cast<kit::AlertViewDelegate*>(window->content()) : nullptr;
}

// How many seconds a tint stays up, for response and failure messages and for the lost-network
// notice.
constexpr double kMessageSeconds = 1.5;
constexpr double kReachabilityNoticeSeconds = 1.0;

// The network message for a transport failure, or nothing when it is not one of the known kinds.
QString networkMessageFor(const QString& description) {
    // Matched on the exact description text; an unknown one yields an empty string, which sends
    // failureHandleWithOperation on to the body.
    if (description == QStringLiteral("The request timed out."))
        return QStringLiteral("网络连接超时");
    if (description == QStringLiteral("Could not connect to the server.") ||
        description == QStringLiteral("未能连接到服务器。"))
        return QStringLiteral("与服务器失去连接");
    if (description == QStringLiteral("The network connection was lost."))
        return QStringLiteral("失去网络连接...");
    if (description == QStringLiteral("Request failed: internal server error (500)"))
        return QStringLiteral("服务器忙");
    return {};
}

// The first of "detail"."non_field_errors" when the body holds it as text, else "".
QString firstNonFieldError(const QByteArray& body) {
    const QJsonValue first = QJsonDocument::fromJson(body)
                                 .object()
                                 .value(QStringLiteral("detail"))
                                 .toObject()
                                 .value(QStringLiteral("non_field_errors"))
                                 .toArray()
                                 .first();
    // A number or other non-string first entry is turned to text through QVariant.
    return first.isString() ? first.toString() : first.toVariant().toString();
}

} // namespace

QString BaseHttpClient::fullUrlWith(const QString& path) {
    // Plain concatenation: no separator is put between the setting and path.
    return kit::Application::setting(QStringLiteral("apiBaseUrl")) + path;
}

// Each call makes a new transport, owned by the caller.
std::unique_ptr<kit::HttpTransport> BaseHttpClient::defaultManager() {
    return std::make_unique<kit::HttpTransport>();
}

// Does nothing; manager and parameter are left as they are.
void BaseHttpClient::additionalOperatingWithManager(kit::HttpTransport& manager,
                                                    QVariantMap& parameter) {
    Q_UNUSED(manager);
    Q_UNUSED(parameter);
}

void BaseHttpClient::addTokenWithParameter(QVariantMap& parameter, kit::HttpTransport& manager) {
    Q_UNUSED(parameter);
    // The shared session's token is handed to the transport under the name Authorization;
    // parameter is left unchanged.
    manager.setValue(QVBUserInfo::shareUserInfos()->token(), QStringLiteral("Authorization"));
}

namespace {
// Both outcomes of an upload end here: a success passes nullopt, a failure passes its error body
// and the error, and a null completion is skipped.
void completeUpload(const BaseHttpClient::UploadCompletion& completion,
                    const kit::HttpOperation& operation, const QByteArray& body,
                    const std::optional<kit::HttpError>& error) {
    if (completion)
        completion(operation, body, error);
}
} // namespace

void BaseHttpClient::uploadFileAtPath(QObject* owner, const QString& path, const QString& url,
                                      kit::HttpTransport::Progress progress,
                                      UploadCompletion completionHandler) {
    // Both callbacks forward to completionHandler, so the caller handles either outcome through
    // one signature.
    kit::HttpTransport().uploadFile(
        owner, url, path, std::move(progress),
        [completionHandler](const kit::HttpOperation& operation, const QByteArray& body) {
            completeUpload(completionHandler, operation, body, std::nullopt);
        },
        [completionHandler](const kit::HttpOperation& operation, const kit::HttpError& error) {
            completeUpload(completionHandler, operation, error.body, error);
        });
}

void BaseHttpClient::uploadFiles(QObject* owner, const QByteArray& data, const QString& url,
                                 kit::HttpTransport::Progress progress,
                                 UploadCompletion completionHandler) {
    // The same as uploadFileAtPath, for bytes held in memory.
    kit::HttpTransport().upload(
        owner, url, data, std::move(progress),
        [completionHandler](const kit::HttpOperation& operation, const QByteArray& body) {
            completeUpload(completionHandler, operation, body, std::nullopt);
        },
        [completionHandler](const kit::HttpOperation& operation, const kit::HttpError& error) {
            completeUpload(completionHandler, operation, error.body, error);
        });
}

QString BaseHttpClient::downloadFolder() {
    // A downloads folder under the app's data directory.
    return QDir(kit::Application::dataDirectory()).filePath(QStringLiteral("downloads"));
}

void BaseHttpClient::downloadWithUrl(QObject* owner, const QString& url, const QString& fileName,
                                     kit::HttpTransport::Progress downloadBlock,
                                     std::function<void(const QString& path)> success,
                                     HttpFailure failure) {
    // The name comes with the address: it names a file in the folder, never a path elsewhere.
    const bool plainName = !fileName.isEmpty() && fileName != QStringLiteral(".") &&
                           fileName != QStringLiteral("..") &&
                           !fileName.contains(QLatin1Char('/')) &&
                           !fileName.contains(QLatin1Char('\\')) && !fileName.contains(QChar(0));
    // Stays empty when the name is refused or the folder cannot be made.
    QString path;
    if (plainName && kit::OwnerOnlyFiles::makeFolder(downloadFolder()))
        path = QDir(downloadFolder()).filePath(fileName);
    // An empty path cannot be opened: the transport reports it as a file it cannot write.
    kit::HttpTransport().download(
        owner, url, path, std::move(downloadBlock),
        [success](const kit::HttpOperation&, const QString& saved) {
            // restrictFile runs on the saved file before success is called.
            kit::OwnerOnlyFiles::restrictFile(saved);
            if (success)
                success(saved);
        },
        [failure](const kit::HttpOperation& operation, const kit::HttpError& error) {
            if (failure)
                failure(operation, error);
        });
}

// Turns the envelope's code into text so that numeric, string and boolean codes compare alike. A
// missing or null code gives "0", true gives "1" and false "0"; an object or array gives its
// compact JSON inside an array, e.g. {"a":1} gives [{"a":1}].
QString BaseHttpClient::codeOf(const QJsonObject& envelope) {
    const QJsonValue code = envelope.value(QStringLiteral("code"));
    if (code.isNull() || code.isUndefined())
        return QStringLiteral("0");
    if (code.isString())
        return code.toString();
    if (code.isBool())
        return code.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (code.isDouble())
        return kit::HttpTransport::textForm(code.toDouble());
    return QString::fromUtf8(QJsonDocument(QJsonArray{code}).toJson(QJsonDocument::Compact));
}

bool BaseHttpClient::isSuccessResponse(const QJsonValue& response) {
    // Only an object body whose code reads "0" counts; an array or any other body never does.
    return response.isObject() && codeOf(response.toObject()) == QStringLiteral("0");
}

void BaseHttpClient::handleWithOperation(const kit::HttpOperation& operation,
                                         const QByteArray& responseObject,
                                         const HttpSuccess& success) {
    // Any body other than an object or an array, an empty or unparsable one included, becomes
    // Undefined and skips the envelope checks.
    const QJsonDocument document = QJsonDocument::fromJson(responseObject);
    QJsonValue parsed;
    if (document.isObject())
        parsed = document.object();
    else if (document.isArray())
        parsed = document.array();
    else
        parsed = QJsonValue(QJsonValue::Undefined);

    if (parsed.isObject()) {
        const QJsonObject envelope = parsed.toObject();
        const QString code = codeOf(envelope);
        if (code == QStringLiteral("-300")) {
            QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
            // Every request of a screen expires at once: the customer is told once.
            static QPointer<kit::AlertView> shown;
            // The QPointer clears when the alert is deleted on close, so a new alert appears only
            // when none is on screen.
            if (!shown || !shown->isShowing()) {
                auto* alert = new kit::AlertView(
                    QStringLiteral("提醒"), QStringLiteral("您的登录信息已过期，请重新登录"),
                    rootScreenOfKeyWindow(), QStringLiteral("取消"), {QStringLiteral("确定")});
                alert->setAttribute(Qt::WA_DeleteOnClose);
                alert->show();
                shown = alert;
            }
        } else if (code != QStringLiteral("0")) {
            const QJsonValue message = envelope.value(QStringLiteral("message"));
            // A missing or null message gives an empty tint; numbers and other values are turned
            // to text through QVariant.
            const QString text = message.isString() ? message.toString()
                                 : (message.isNull() || message.isUndefined())
                                     ? QString()
                                     : message.toVariant().toString();
            JAlertViewHelper::shareAlterHelper()->showTint(text, kMessageSeconds);
        }
    }
    // success runs for every body, error codes included, after any alert or tint, and receives
    // parsed as it is.
    if (success)
        success(operation, parsed);
}

void BaseHttpClient::failureHandleWithOperation(const kit::HttpOperation& operation,
                                                const kit::HttpError& error,
                                                const HttpFailure& callBack) {
    const QString response = QStringLiteral("response");
    // Being offline comes before every other check: no tint is shown, and the error carries the
    // no-network text under "response".
    if (!isNetworkAvailable()) {
        if (callBack)
            callBack(operation, error.withUserInfo(response, QStringLiteral("无网络连接...")));
        return;
    }
    // Known transport failures get their own tint and pass the error on unchanged.
    const QString message = networkMessageFor(error.description());
    if (!message.isEmpty()) {
        HttpClientAlertViewHelper::sharedAlterHelper()->showTint(message, kMessageSeconds);
        if (callBack)
            callBack(operation, error);
        return;
    }
    // The operation's response data is preferred over the error's body.
    const QByteArray body = !operation.responseData.isEmpty() ? operation.responseData : error.body;
    if (body.isEmpty()) {
        if (callBack)
            callBack(operation, error);
        return;
    }
    // Otherwise the raw body is tinted, and the error gains the first non-field error, or empty
    // text, under "response".
    const kit::HttpError handed = error.withUserInfo(response, firstNonFieldError(body));
    JAlertViewHelper::shareAlterHelper()->showTint(QString::fromUtf8(body), kMessageSeconds);
    if (callBack)
        callBack(operation, handed);
}

bool BaseHttpClient::isNetworkAvailable() {
    return kit::ReachabilityMonitor::sharedMonitor()->isReachable();
}

void BaseHttpClient::load() {
    // Only the first call installs the handler and starts monitoring; later calls return at once.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    kit::ReachabilityMonitor* monitor = kit::ReachabilityMonitor::sharedMonitor();
    // Only a change to NotReachable is announced, and the handler is set before monitoring starts.
    monitor->setStatusChangeHandler([](kit::ReachabilityMonitor::Status status) {
        if (status == kit::ReachabilityMonitor::Status::NotReachable)
            HttpClientAlertViewHelper::sharedAlterHelper()->showTint(
                QStringLiteral("网络连接失败..."), kReachabilityNoticeSeconds);
    });
    monitor->startMonitoring();
}
