#include "net/HttpClient.h"

#include "kit/Application.h"
#include "net/TextDigest.h"

#include <QStringList>

void HttpClient::additionalOperatingWithManager(kit::HttpTransport& manager,
                                                QVariantMap& parameter) {
    HttpClient::manager(manager, parameter);
}

kit::HttpTransport& HttpClient::manager(kit::HttpTransport& manager, const QVariantMap& parameter) {
    const QString appKey = kit::Application::setting(QStringLiteral("appKey"));
    const QString secret = kit::Application::setting(QStringLiteral("appSecret"));
    manager.setValue(signWithParameter(parameter, appKey, secret), QStringLiteral("sign"));
    manager.setValue(appKey, QStringLiteral("appkey"));
    return manager;
}

QString HttpClient::signedText(const QVariantMap& parameter, const QString& secret) {
    QVariantMap signedPairs = parameter;
    signedPairs.insert(QStringLiteral("appkey"),
                       kit::Application::setting(QStringLiteral("appKey")));
    // QVariantMap keeps its keys in ascending order of their UTF-16 code units.
    QString text = secret;
    for (auto it = signedPairs.cbegin(); it != signedPairs.cend(); ++it)
        text += it.key() + kit::HttpTransport::textForm(it.value());
    return text;
}

QString HttpClient::signWithParameter(const QVariantMap& parameter, const QString& appKey,
                                      const QString& secret) {
    Q_UNUSED(appKey);
    return md5_32(signedText(parameter, secret));
}
