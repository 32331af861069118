/*
 * Checks the cloud upload client against the in-process sandbox. A sandbox-issued token stores the
 * bytes under their key, reports their hex MD5, and serves them from the web host. A made-up token
 * gets a 401 and stores nothing.
 */
#include "EndToEndFixture.h"

#include "DemoStore.h"
#include "kit/services/CloudUploadClient.h"

#include <QCryptographicHash>

#include <mutex>
#include <optional>

namespace {

using kit::CloudUploadClient;

class CloudUploadEndToEndTest : public EndToEndTest {
protected:
    QString uploadToken() {
        // The store is shared with the sandbox server, so the token is issued under its mutex.
        std::lock_guard lock(store().mutex());
        return store().newUploadToken();
    }
    std::optional<CloudUploadClient::Result> upload(const QByteArray& bytes, const QString& key,
                                                    const QString& token) {
        std::optional<CloudUploadClient::Result> result;
        // The callback fills result by reference; until runs the event loop so the answer can
        // arrive, and result stays empty if the limit passes.
        CloudUploadClient().putData(root, bytes, key, token,
                                    [&](const CloudUploadClient::Result& r) { result = r; });
        EXPECT_TRUE(until([&] { return result.has_value(); }));
        return result;
    }
};

TEST_F(CloudUploadEndToEndTest, APictureIsStoredUnderItsKeyWithTheIssuedToken) {
    const QByteArray bytes(2048, '\x5a');
    const QString key = QStringLiteral("20160818120000123456.jpg");
    const auto stored = upload(bytes, key, uploadToken());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->ok()) << stored->error.toStdString();
    EXPECT_EQ(stored->key, key);
    EXPECT_EQ(stored->hash, QString::fromLatin1(
                                QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(statusOf(kit::Application::setting("webHost") + "files/" + key), 200);

    const auto refused = upload(bytes, QStringLiteral("other.jpg"), QStringLiteral("made-up"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok());
    EXPECT_EQ(refused->error, "invalid upload token");
    EXPECT_EQ(refused->statusCode, 401);
    // The refused upload left no file behind, so the address answers 404.
    EXPECT_EQ(statusOf(kit::Application::setting("webHost") + "files/other.jpg"), 404);
}

} // namespace
