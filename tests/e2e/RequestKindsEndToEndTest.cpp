#include "EndToEndFixture.h"

#include "net/InFlightGuard.h"

namespace {

class RequestKindsEndToEndTest : public EndToEndTest {
protected:
    // Asks the sandbox for a registration code for `phone`, as a read or as a change, and waits
    // for the answer. A phone is sent a code once a minute: each ask is for a phone of its own.
    void askForACode(RequestKind kind, const QString& phone) {
        bool answered = false;
        const HttpSuccess success = [&](const kit::HttpOperation&, const QJsonValue&) {
            answered = true;
        };
        const HttpFailure failure = [&](const kit::HttpOperation&, const kit::HttpError&) {
            answered = true;
        };
        const QVariantMap parameters{{QStringLiteral("phone"), phone}};
        const QString path = QStringLiteral("sms/sendCommonCode");
        InFlightGuard guard;
        if (kind == RequestKind::Read)
            HttpClient::read(root, path, parameters, success, failure);
        else
            HttpClient::change(guard, root, path, parameters, {}, success, failure);
        ASSERT_TRUE(until([&] { return answered; }));
        advance(2);
    }
};

// The check that every end-to-end flow ends with: it sees a change that went as a read, and
// nothing wrong in the same change sent as a change.
TEST_F(RequestKindsEndToEndTest, AChangeSentAsAReadIsSeen) {
    askForACode(RequestKind::Read, QStringLiteral("13912345678"));
    EXPECT_EQ(sentKinds.wrongKinds().join("; ").toStdString(),
              "sms/sendCommonCode (sent as a read)");

    sentKinds.clear();
    askForACode(RequestKind::Change, QStringLiteral("13912345679"));
    EXPECT_EQ(sentKinds.wrongKinds().join("; ").toStdString(), "");
}

} // namespace
