/*
 * Tests the request variants that sit beside the JSON calls: raw uploads of a buffer or a file,
 * downloads saved into the download folder, and the sequence number added to parameters. The
 * fixture sets a session token before each test and clears it afterwards. The ok and fail
 * callbacks record each outcome into one shared Heard record, which settle and total read to tell
 * that exactly one answer came. The only helper hands back the single request the peer received on
 * a path.
 */
#include "NetFixture.h"

#include "kit/screens/StatusOverlay.h"
#include "session/QVBUserInfo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// What one request of a variant heard back.
struct Heard {
    int successes = 0;
    int failures = 0;
    QJsonValue response;
    std::optional<kit::HttpError> error;
    // Counts every callback of either kind, so the waits can tell when any outcome has come and
    // the checks can tell whether more than one came.
    int total() const { return successes + failures; }
};

class RequestVariantsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        QVBUserInfo::shareUserInfos()->setToken(QStringLiteral("tok-42"));
    }
    void TearDown() override {
        QVBUserInfo::shareUserInfos()->setToken({});
        NetTest::TearDown();
    }

    HttpSuccess ok() {
        // Copying the shared pointer keeps the Heard record alive for as long as any callback made
        // here still exists.
        return [heard = heard](const kit::HttpOperation&, const QJsonValue& response) {
            ++heard->successes;
            heard->response = response;
        };
    }
    HttpFailure fail() {
        return [heard = heard](const kit::HttpOperation&, const kit::HttpError& error) {
            ++heard->failures;
            heard->error = error;
        };
    }
    // Waits for the answer; the overlay never showed meanwhile.
    void settle() {
        EXPECT_FALSE(overlayShown());
        // Waits for the first outcome, then flushes the clock so that a second, late callback
        // would also be counted before the check that there was exactly one.
        ASSERT_TRUE(support::waitFor([&] { return heard->total() > 0; }));
        clock->flush();
        EXPECT_EQ(heard->total(), 1);
    }
    static bool overlayShown() {
        return kit::StatusOverlay::current() && kit::StatusOverlay::current()->isVisible();
    }
    support::ApiPeer::Request only(const QString& path) {
        const auto requests = peer->requestsTo(path);
        EXPECT_EQ(requests.size(), 1u);
        // On a count other than one the check above already fails; an empty list yields a default
        // Request, so the caller's field checks fail too instead of reading past the end.
        return requests.empty() ? support::ApiPeer::Request{} : requests.front();
    }

    // Shared, so the callbacks from ok and fail write into the same record that the test reads.
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

} // namespace

TEST_F(RequestVariantsTest, UploadsSendTheBytesOrTheFileAsTheyAre) {
    // The handler answers with the number of bytes it received, so "stored 70000" shows that the
    // whole buffer arrived.
    peer->on("/store", [](const support::ApiPeer::Request& request) {
        support::ApiPeer::Reply reply;
        reply.body = "stored " + QByteArray::number(request.body.size());
        reply.contentType = "text/plain";
        return reply;
    });
    const QByteArray bytes(70000, 'q');
    struct Done {
        int calls = 0;
        QByteArray body;
        std::optional<kit::HttpError> error;
        qint64 sent = 0;
        qint64 total = 0;
        int progressCalls = 0;
    };
    auto done = std::make_shared<Done>();
    auto completion = [done](const kit::HttpOperation&, const QByteArray& body,
                             const std::optional<kit::HttpError>& error) {
        ++done->calls;
        done->body = body;
        done->error = error;
    };
    auto progress = [done](qint64 sent, qint64 total) {
        // Keeps the largest values seen, so a closing report of zeros cannot lower what earlier
        // reports gave.
        done->sent = std::max(done->sent, sent);
        done->total = std::max(done->total, total);
        ++done->progressCalls;
    };
    BaseHttpClient::uploadFiles(nullptr, bytes, peer->url("store"), progress, completion);
    ASSERT_TRUE(support::waitFor([&] { return done->calls > 0; }));
    EXPECT_FALSE(done->error);
    EXPECT_EQ(done->body, "stored 70000");
    EXPECT_EQ(only("/store").body, bytes);
    EXPECT_EQ(only("/store").headers.value("sign"), QString()); // never signed
    // Qt reports the bytes sent as it goes, or only an empty report at the end.
    EXPECT_GT(done->progressCalls, 0);
    EXPECT_LE(done->sent, 70000);
    EXPECT_LE(done->total, 70000);

    QTemporaryDir folder;
    const QString path = folder.filePath("photo.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("file bytes");
    file.close();
    peer->clearRequests();
    *done = {};
    BaseHttpClient::uploadFileAtPath(nullptr, path, peer->url("store"), {}, completion);
    ASSERT_TRUE(support::waitFor([&] { return done->calls > 0; }));
    EXPECT_EQ(done->body, "stored 10");
    EXPECT_EQ(only("/store").body, "file bytes");

    *done = {};
    // The missing file fails with FileDoesNotExist before anything is sent: the count below stays
    // at 1, the earlier file's upload, because the requests were cleared only before that upload.
    BaseHttpClient::uploadFileAtPath(nullptr, folder.filePath("missing"), peer->url("store"), {},
                                     completion);
    ASSERT_TRUE(support::waitFor([&] { return done->calls > 0; }));
    ASSERT_TRUE(done->error);
    EXPECT_EQ(done->error->code, kit::HttpError::FileDoesNotExist);
    EXPECT_EQ(peer->requestsTo("/store").size(), 1u);
}

TEST_F(RequestVariantsTest, DownloadsLandInTheDataFolderUnderAPlainName) {
    const QByteArray bytes(50000, 'd');
    peer->on("/file", answer(200, bytes));
    struct Done {
        int calls = 0;
        QString path;
        std::optional<kit::HttpError> error;
        qint64 received = 0;
    };
    auto done = std::make_shared<Done>();
    auto saved = [done](const QString& path) {
        ++done->calls;
        done->path = path;
    };
    auto failed = [done](const kit::HttpOperation&, const kit::HttpError& error) {
        ++done->calls;
        done->error = error;
    };
    BaseHttpClient::downloadWithUrl(
        nullptr, peer->url("file"), "report.pdf",
        [done](qint64 received, qint64) { done->received = received; }, saved, failed);
    ASSERT_TRUE(support::waitFor([&] { return done->calls > 0; }));
    ASSERT_FALSE(done->error);
    EXPECT_EQ(done->path, QDir(BaseHttpClient::downloadFolder()).filePath("report.pdf"));
    QFile file(done->path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // The saved file must grant no read to group or others and no write to others.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(done->received, bytes.size());

    // A failed answer leaves the earlier file as it was.
    *done = {};
    // No handler is set for this path, so the peer answers 404, and the check below shows that
    // report.pdf keeps its earlier bytes.
    BaseHttpClient::downloadWithUrl(nullptr, peer->url("gone"), "report.pdf", {}, saved, failed);
    ASSERT_TRUE(support::waitFor([&] { return done->calls > 0; }));
    ASSERT_TRUE(done->error);
    EXPECT_EQ(done->error->statusCode, 404);
    file.seek(0);
    EXPECT_EQ(file.readAll(), bytes);

    // A name that reaches out of the folder is refused before anything is asked.
    peer->clearRequests();
    // A name leading to the parent, an empty name, the parent itself and a name with a subfolder
    // each fail with CannotWriteToFile, and none of them reaches the peer.
    for (const QString& name : {QStringLiteral("../escape"), QStringLiteral(""),
                                QStringLiteral(".."), QStringLiteral("a/b")}) {
        SCOPED_TRACE(name.toStdString());
        *done = {};
        BaseHttpClient::downloadWithUrl(nullptr, peer->url("file"), name, {}, saved, failed);
        ASSERT_TRUE(support::waitFor([&] { return done->calls > 0; }));
        ASSERT_TRUE(done->error);
        EXPECT_EQ(done->error->code, kit::HttpError::CannotWriteToFile);
    }
    EXPECT_TRUE(peer->requests().empty());
    EXPECT_FALSE(QFile::exists(QDir(kit::Application::dataDirectory()).filePath("escape")));
}

TEST_F(RequestVariantsTest, SequenceIsTheLocalTimeAndSixDigitsBelowNine) {
    // Fourteen digits, then six digits from 0 to 8. Fifty draws are checked because the last six
    // digits change from one call to the next.
    const QRegularExpression form(QStringLiteral("^\\d{14}[0-8]{6}$"));
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(form.match(HttpClient::seq()).hasMatch()) << HttpClient::seq().toStdString();
    const QVariantMap given{{"a", 1}};
    const QVariantMap added = HttpClient::addSequenceAndSourceToParameter(given);
    EXPECT_EQ(added.value("a"), 1);
    EXPECT_EQ(added.value("source"), "2");
    EXPECT_TRUE(form.match(added.value("seq").toString()).hasMatch());
    // The given map is left with its one entry; seq and source appear only in the returned copy.
    EXPECT_EQ(given.size(), 1);
}
