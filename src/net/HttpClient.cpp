/*
 * Signs every request from the screens: the configured secret and each parameter, including the
 * configured key, are digested into a "sign" header, which is sent with an "appkey" header. The
 * template calls additionalOperatingWithManager before each send, and that forwards to manager.
 * Key and secret are read from the settings on every call. sequence only hands the guard to
 * RequestSequence.
 */
#include "net/HttpClient.h"

#include "kit/screens/Application.h"
#include "net/TextDigest.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

bool HttpClient::sequence(InFlightGuard& guard, QObject* owner,
                          const std::function<void(const RequestSequence&)>& first) {
    return RequestSequence::start(guard, owner, first);
}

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
    // A copy, so the caller's parameters stay as they were; the key is signed here but travels as
    // a header.
    QVariantMap signedPairs = parameter;
    signedPairs.insert(QStringLiteral("appkey"),
                       kit::Application::setting(QStringLiteral("appKey")));
    // QVariantMap keeps its keys in ascending order of their UTF-16 code units.
    QString text = secret;
    // Example: secret "s", parameters {b: "2", a: "1"} and key "k" sort as a, appkey, b, which
    // gives "sa1appkeykb2", each value in the transport's text form.
    for (auto it = signedPairs.cbegin(); it != signedPairs.cend(); ++it)
        text += it.key() + kit::HttpTransport::textForm(it.value());
    return text;
}

QString HttpClient::signWithParameter(const QVariantMap& parameter, const QString& appKey,
                                      const QString& secret) {
    Q_UNUSED(appKey);
    return md5_32(signedText(parameter, secret));
}

void HttpClient::addTokenWithParameter(QVariantMap& parameter, kit::HttpTransport& manager) {
    Q_UNUSED(parameter);
    Q_UNUSED(manager);
}

QVariantMap HttpClient::addSequenceAndSourceToParameter(const QVariantMap& parameter) {
    QVariantMap copy = parameter;
    copy.insert(QStringLiteral("seq"), seq());
    copy.insert(QStringLiteral("source"), QStringLiteral("2"));
    return copy;
}

QString HttpClient::seq() {
    // Fourteen digits of local time followed by six random ones, so twenty characters in all.
    QString text = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (int i = 0; i < 6; ++i)
        text += QChar(u'0' + QRandomGenerator::global()->bounded(9));
    return text;
}
