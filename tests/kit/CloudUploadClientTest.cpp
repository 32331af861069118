/*
 * Checks the client that uploads bytes to cloud storage as one multipart POST with token, key and
 * file parts, using local peer servers that record the request, answer it or stay silent. Results
 * come back through a callback. It is not called once the owner object has been destroyed, and
 * when an upload cannot start it comes only after putData returns. The storage's answer is held to
 * HttpTransport's maximum response size. TearDown clears the shared manager's connection cache so
 * kept-alive connections do not carry into the next test.
 */
#include "kit/services/CloudUploadClient.h"

#include "kit/network/HttpTransport.h"
#include "kit/screens/Application.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/SilentPeer.h"
#include "support/UnmeasuredPeer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTcpServer>

#include <optional>

namespace {

using kit::CloudUploadClient;

class CloudUploadClientTest : public support::ClockTest {
protected:
    void TearDown() override {
        kit::HttpTransport::sharedManager()->clearConnectionCache();
        ClockTest::TearDown();
    }
};

TEST_F(CloudUploadClientTest, SendsTokenKeyAndBytesAsOneMultipartPostAndGoesWithItsOwner) {
    // The peer never answers, so the request stays open until the owner is reset. The client must
    // then close the connection, leave no QNetworkReply under the shared manager once deferred
    // deletes run, and never call back. The file part's type follows the key's .png ending.
    support::SilentPeer storage;
    const QByteArray picture("\x89PNG\r\n\x1a\nbytes", 13);
    auto owner = std::make_unique<QObject>();
    int told = 0;
    CloudUploadClient(storage.url("upload"))
        .putData(owner.get(), picture, QStringLiteral("20160818120000123456.png"),
                 QStringLiteral("TOKEN-1"), [&](const CloudUploadClient::Result&) { ++told; });
    ASSERT_TRUE(support::waitFor([&] { return storage.received().contains(picture); }));
    const QByteArray wire = storage.received();
    EXPECT_TRUE(wire.startsWith("POST /upload HTTP/1.1\r\n"));
    EXPECT_TRUE(wire.contains("Content-Type: multipart/form-data; boundary="));
    EXPECT_TRUE(wire.contains("form-data; name=\"token\"\r\n\r\nTOKEN-1\r\n"));
    EXPECT_TRUE(wire.contains("form-data; name=\"key\"\r\n\r\n20160818120000123456.png\r\n"));
    EXPECT_TRUE(wire.contains("name=\"file\"; filename=\"20160818120000123456.png\""));
    EXPECT_TRUE(wire.contains("image/png"));

    owner.reset();
    EXPECT_TRUE(support::waitFor([&] { return storage.closedByClient() == 1; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kit::HttpTransport::sharedManager()->findChildren<QNetworkReply*>().isEmpty());
    EXPECT_EQ(told, 0);
}

TEST_F(CloudUploadClientTest, AnUploadThatCannotStartSaysWhyLater) {
    // Listening and then closing frees a local port, giving an address that refuses connections. A
    // refused connection reports a connect error; a file URL and an empty URL both count as no
    // upload address. The saved configuration is restored before the asserts so a failure cannot
    // leave it changed.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1/upload").arg(probe.serverPort());
    probe.close();
    struct Case {
        QString url;
        QString error;
    };
    for (const Case& c : {Case{closed, "Could not connect to the server."},
                          Case{"file:///etc/passwd", "No upload address is set."},
                          Case{"", "No upload address is set."}}) {
        SCOPED_TRACE(c.url.toStdString());
        const QJsonObject saved = kit::Application::configuration();
        QJsonObject config = saved;
        config.insert("uploadUrl", c.url);
        kit::Application::setConfiguration(config);
        std::optional<CloudUploadClient::Result> result;
        CloudUploadClient().putData(nullptr, "x", "k.jpg", "t",
                                    [&](const CloudUploadClient::Result& r) { result = r; });
        EXPECT_FALSE(result); // never before putData returns
        EXPECT_TRUE(support::waitFor([&] { return result.has_value(); }));
        kit::Application::setConfiguration(saved);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->ok());
        EXPECT_EQ(result->error, c.error);
        EXPECT_TRUE(result->key.isEmpty());
    }
}

TEST_F(CloudUploadClientTest, ContentTypesFollowTheKey) {
    // The type follows the key's extension regardless of case; a key with no dot or an unlisted
    // extension gets application/octet-stream.
    EXPECT_EQ(CloudUploadClient::contentTypeFor("a.jpg"), "image/jpeg");
    EXPECT_EQ(CloudUploadClient::contentTypeFor("a.JPEG"), "image/jpeg");
    EXPECT_EQ(CloudUploadClient::contentTypeFor("a.png"), "image/png");
    EXPECT_EQ(CloudUploadClient::contentTypeFor("png"), "application/octet-stream");
    EXPECT_EQ(CloudUploadClient::contentTypeFor("a.gif"), "application/octet-stream");
}

} // namespace

// The storage's answer is read whole, so it is held to the size limit of every other answer and
// fails in the same words, whether its length is told first or learnt as it arrives.
TEST_F(CloudUploadClientTest, AnAnswerOverTheSizeLimitFailsAsATransportAnswerDoes) {
    // The scope guard restores the global limit even when an assertion returns early.
    const auto restore = qScopeGuard([saved = kit::HttpTransport::maximumResponseSize()] {
        kit::HttpTransport::setMaximumResponseSize(saved);
    });
    // The limit is 64 KiB and the answer over 128 KiB. ApiPeer sends its length up front and
    // UnmeasuredPeer does not; both must fail with the same text and no key.
    kit::HttpTransport::setMaximumResponseSize(64 * 1024);
    QByteArray big = R"({"key":"k","hash":"h","padding":")";
    big += QByteArray(128 * 1024, 'x') + R"("})";
    support::ApiPeer measured;
    measured.on("/upload", [&](const auto&) { return support::ApiPeer::Reply{200, big}; });
    support::UnmeasuredPeer unmeasured(big);
    for (const QString& url : {measured.url("upload"), unmeasured.url("upload")}) {
        SCOPED_TRACE(url.toStdString());
        std::optional<CloudUploadClient::Result> result;
        CloudUploadClient(url).putData(
            nullptr, QByteArray("bytes"), QStringLiteral("a.png"), QStringLiteral("TOKEN-1"),
            [&](const CloudUploadClient::Result& told) { result = told; });
        ASSERT_TRUE(support::waitFor([&] { return result.has_value(); }));
        EXPECT_FALSE(result->ok());
        EXPECT_TRUE(result->key.isEmpty());
        EXPECT_EQ(result->error, QStringLiteral("The response exceeds the maximum size."));
    }
}
