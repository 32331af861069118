// The request layer's reading of every answer: the envelope of a 2xx body (session expiry,
// server messages) and the failure bodies and transport errors of the rest, for a screen that
// waits for the answer or has gone. The first part of an
// input is the answer (see support/Harness.h); a second part "offline" takes the network away.
#include "kit/network/ReachabilityMonitor.h"
#include "kit/screens/StatusOverlay.h"
#include "net/HttpClient.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::window();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    const bool offline = parts.value(1).trimmed() == "offline";
    using Status = kit::ReachabilityMonitor::Status;
    kit::ReachabilityMonitor::sharedMonitor()->setStatusForTesting(
        offline ? Status::NotReachable : Status::ReachableViaWiFi);
    QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
    fuzz::answer(QStringLiteral("fuzz/request"), parts.value(0));

    int successes = 0;
    int failures = 0;
    QJsonValue answered;
    kit::HttpError failed;
    const auto success = [&](const kit::HttpOperation&, const QJsonValue& response) {
        ++successes;
        answered = response;
    };
    const auto failure = [&](const kit::HttpOperation&, const kit::HttpError& error) {
        ++failures;
        failed = error;
    };
    const QVariantMap parameters{{QStringLiteral("pageNo"), 1}};
    // The screen that asked may go before the answer comes: then neither callback runs.
    auto owner = std::make_unique<QObject>();
    if (fuzz::choice(data, size, 0))
        HttpClient::POST(owner.get(), QStringLiteral("fuzz/request"), parameters, success, failure);
    else
        HttpClient::GET(owner.get(), QStringLiteral("fuzz/request"), parameters, success, failure);
    const bool ownerGoes = fuzz::choice(data, size, 1);
    if (ownerGoes)
        owner.reset();
    fuzz::settle();

    // Exactly one of the two, exactly once (none for a gone owner), and the overlay gone.
    FUZZ_CHECK(successes + failures == (ownerGoes ? 0 : 1));
    const kit::StatusOverlay* overlay = kit::StatusOverlay::current();
    FUZZ_CHECK(!overlay || !overlay->isVisible());
    if (successes) {
        FUZZ_CHECK(answered.isObject() || answered.isArray() || answered.isUndefined());
        if (HttpClient::isSuccessResponse(answered))
            FUZZ_CHECK(answered.isObject());
        if (answered.isObject() && HttpClient::codeOf(answered.toObject()) == "-300")
            FUZZ_CHECK(!QVBUserInfo::shareUserInfos()->currentLogined());
    } else if (failures) {
        const QVariant response = failed.userInfo.value(QStringLiteral("response"));
        if (offline)
            FUZZ_CHECK(response.toString() == QStringLiteral("无网络连接..."));
        else if (response.isValid())
            FUZZ_CHECK(response.typeId() == QMetaType::QString);
    }
    fuzz::finish();
    kit::ReachabilityMonitor::sharedMonitor()->setStatusForTesting(Status::ReachableViaWiFi);
    return 0;
}
