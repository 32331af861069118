#pragma once

#include "net/BaseHttpClient.h"
#include "net/RequestSequence.h"

#include <functional>

// The client every screen uses: the base template with every request signed.
class HttpClient : public BaseHttpClient, public RequestTemplate<HttpClient> {
public:
    using RequestTemplate<HttpClient>::read;
    using RequestTemplate<HttpClient>::change;
    using RequestTemplate<HttpClient>::POST;
    using RequestTemplate<HttpClient>::GET;
    using RequestTemplate<HttpClient>::POSTWithFullUrl;
    using RequestTemplate<HttpClient>::GETWithFullUrl;
    using RequestTemplate<HttpClient>::setWatch;

    // Several requests as one intent on guard, each sent from the answer of the one before (an
    // upload token, the upload, the save; see RequestSequence): first sends the first step. False,
    // and first not run, while the guard is in flight.
    static bool sequence(InFlightGuard& guard, QObject* owner,
                         const std::function<void(const RequestSequence&)>& first);

    static void additionalOperatingWithManager(kit::HttpTransport& manager, QVariantMap& parameter);
    // Sets the "sign" and "appkey" headers of the transport.
    static kit::HttpTransport& manager(kit::HttpTransport& manager, const QVariantMap& parameter);
    // 32 upper-case hexadecimal digits. The signed "appkey" is always the configured key; the
    // appKey argument is not read.
    static QString signWithParameter(const QVariantMap& parameter, const QString& appKey,
                                     const QString& secret);
    // The text that is digested: the secret, then each key and value in ascending key order.
    static QString signedText(const QVariantMap& parameter, const QString& secret);
    // Signed requests carry no token: the hook does nothing here.
    static void addTokenWithParameter(QVariantMap& parameter, kit::HttpTransport& manager);

    // A copy of the parameters with "seq" and "source" = "2". No request carries them.
    static QVariantMap addSequenceAndSourceToParameter(const QVariantMap& parameter);
    // The local time as "yyyyMMddHHmmss" and six random digits, each from 0 to 8.
    static QString seq();
};
