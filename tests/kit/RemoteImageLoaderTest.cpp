#include "kit/RemoteImageLoader.h"

#include "support/ApiPeer.h"
#include "support/Harness.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

using Loader = kit::RemoteImageLoader;

QByteArray pngBytes(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

support::ApiPeer::Handler picture(const QByteArray& png, double delay = 0) {
    return [png, delay](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.body = png;
        reply.contentType = "image/png";
        reply.delaySeconds = delay;
        return reply;
    };
}

struct Report {
    int calls = 0;
    QPixmap image;
    std::optional<Loader::Error> error;
    Loader::CacheType cacheType = Loader::CacheType::None;
    QUrl url;
    Loader::Completion completion() {
        return [this](const QPixmap& i, const std::optional<Loader::Error>& e, Loader::CacheType c,
                      const QUrl& u) {
            ++calls;
            image = i;
            error = e;
            cacheType = c;
            url = u;
        };
    }
};

class RemoteImageLoaderTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        loader = std::make_unique<Loader>(cacheDir.path());
        loader->clearMemory();
    }
    void TearDown() override {
        loader.reset();
        ClockTest::TearDown();
    }
    QTemporaryDir cacheDir;
    std::unique_ptr<Loader> loader;
};

// Only for tests that send it a request: a peer stopped before it has begun to listen can hang.
class RemoteImagePeerTest : public RemoteImageLoaderTest {
protected:
    support::ApiPeer peer;
};

TEST_F(RemoteImagePeerTest, LoadsThenAnswersFromMemory) {
    peer.on(QStringLiteral("/a.png"), picture(pngBytes(30, 20, Qt::red)));
    const QUrl url(peer.url(QStringLiteral("a.png")));
    Report first;
    loader->load(url, {}, {}, first.completion());
    ASSERT_TRUE(support::waitFor([&] { return first.calls == 1; }));
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.image.size(), QSize(30, 20));
    EXPECT_EQ(first.cacheType, Loader::CacheType::None);
    EXPECT_EQ(first.url, url);

    Report second;
    loader->load(url, {}, {}, second.completion());
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.cacheType, Loader::CacheType::Memory);
    EXPECT_EQ(peer.requestsTo(QStringLiteral("/a.png")).size(), 1u);
}

TEST_F(RemoteImagePeerTest, CacheFilesAreNotNamedAfterTheAddress) {
    peer.on(QStringLiteral("/secret-name.png"), picture(pngBytes(4, 4, Qt::blue)));
    Report report;
    loader->load(QUrl(peer.url(QStringLiteral("secret-name.png"))), {}, {}, report.completion());
    ASSERT_TRUE(support::waitFor([&] { return report.calls == 1; }));
    int files = 0;
    for (QDirIterator it(cacheDir.path(), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        ++files;
        EXPECT_FALSE(it.next().contains(QStringLiteral("secret")));
    }
    EXPECT_GT(files, 0);
}

TEST_F(RemoteImageLoaderTest, OnlyWebAddressesAreLoaded) {
    for (const QString& address :
         {QStringLiteral("file:///etc/passwd"), QStringLiteral("qrc:/images/pic_1.png"),
          QStringLiteral("ftp://x/y.png"), QStringLiteral("data:image/png;base64,AAAA"),
          QStringLiteral("http:///nohost.png")}) {
        Report report;
        loader->load(QUrl(address), {}, {}, report.completion());
        EXPECT_EQ(report.calls, 0); // never inside the call
        clock->flush();
        ASSERT_EQ(report.calls, 1) << address.toStdString();
        ASSERT_TRUE(report.error);
        EXPECT_EQ(report.error->code, Loader::kErrorUnsupportedUrl);
        EXPECT_TRUE(report.image.isNull());
    }
    Report none;
    loader->load(QUrl(), {}, {}, none.completion());
    clock->flush();
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->code, -1);
    EXPECT_EQ(none.error->description, QStringLiteral("Trying to load a nil url"));
}

TEST_F(RemoteImagePeerTest, FailuresComeWithAnError) {
    peer.on(QStringLiteral("/text"), [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.body = "not a picture";
        reply.contentType = "text/plain";
        return reply;
    });
    Report missing, garbage;
    loader->load(QUrl(peer.url(QStringLiteral("missing.png"))), {}, {}, missing.completion());
    loader->load(QUrl(peer.url(QStringLiteral("text"))), {}, {}, garbage.completion());
    ASSERT_TRUE(support::waitFor([&] { return missing.calls == 1 && garbage.calls == 1; }));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code, 404);
    ASSERT_TRUE(garbage.error);
    EXPECT_EQ(garbage.error->code, Loader::kErrorUndecodable);
}

TEST_F(RemoteImagePeerTest, ANewerLoadForTheSameViewCancelsTheOlder) {
    peer.on(QStringLiteral("/slow.png"), picture(pngBytes(10, 10, Qt::red), 0.3));
    peer.on(QStringLiteral("/fast.png"), picture(pngBytes(12, 12, Qt::green)));
    QObject view;
    Report slow, fast;
    loader->loadForView(&view, QUrl(peer.url(QStringLiteral("slow.png"))), {}, {},
                        slow.completion());
    ASSERT_TRUE(
        support::waitFor([&] { return !peer.requestsTo(QStringLiteral("/slow.png")).empty(); }));
    loader->loadForView(&view, QUrl(peer.url(QStringLiteral("fast.png"))), {}, {},
                        fast.completion());
    EXPECT_EQ(loader->urlForView(&view), QUrl(peer.url(QStringLiteral("fast.png"))));
    ASSERT_TRUE(support::waitFor([&] { return fast.calls == 1; }));
    // Give the slow answer every chance to arrive: it must not.
    support::waitForNetworkIdle();
    EXPECT_EQ(slow.calls, 0);
    EXPECT_EQ(fast.image.size(), QSize(12, 12));
}

TEST_F(RemoteImagePeerTest, AViewThatGoesAwayCancelsItsLoad) {
    peer.on(QStringLiteral("/slow.png"), picture(pngBytes(10, 10, Qt::red), 0.2));
    Report report;
    auto view = std::make_unique<QObject>();
    loader->loadForView(view.get(), QUrl(peer.url(QStringLiteral("slow.png"))), {}, {},
                        report.completion());
    view.reset();
    support::waitForNetworkIdle();
    EXPECT_EQ(report.calls, 0);
}

// A server with HTTP validators and the given cache rule; a matching ETag gets 304.
class EtagServer {
public:
    explicit EtagServer(std::string cacheControl)
        : m_cacheControl(std::move(cacheControl)) {
        m_server.Get("/e.png", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            ++m_requests;
            const auto match = req.headers.find("If-None-Match");
            m_lastIfNoneMatch = match == req.headers.end() ? std::string() : match->second;
            res.headers.emplace("ETag", "\"v1\"");
            res.headers.emplace("Cache-Control", m_cacheControl);
            if (m_lastIfNoneMatch == "\"v1\"") {
                res.status = 304;
                return;
            }
            res.body = m_png;
            res.headers.emplace("Content-Type", "image/png");
        });
        // One request per connection, so stopping never waits for an idle keep-alive.
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~EtagServer() {
        m_server.stop();
        m_thread.join();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/e.png").arg(m_port)); }
    int requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::string lastIfNoneMatch() const {
        std::lock_guard lock(m_mutex);
        return m_lastIfNoneMatch;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    int m_requests = 0;
    std::string m_lastIfNoneMatch;
    std::string m_cacheControl;
    std::string m_png = pngBytes(16, 8, Qt::blue).toStdString();
};

TEST_F(RemoteImageLoaderTest, RefreshCachedRevalidatesWithTheServer) {
    EtagServer server("no-cache");
    Report first;
    loader->load(server.url(), Loader::RefreshCached, {}, first.completion());
    ASSERT_TRUE(support::waitFor([&] { return first.calls == 1; }));
    ASSERT_FALSE(first.error);
    EXPECT_EQ(first.cacheType, Loader::CacheType::None);
    EXPECT_EQ(server.lastIfNoneMatch(), "");

    // The memory copy is skipped: the server is asked, says 304, and the disk copy is served.
    Report second;
    loader->load(server.url(), Loader::RefreshCached, {}, second.completion());
    EXPECT_EQ(second.calls, 0);
    ASSERT_TRUE(support::waitFor([&] { return second.calls == 1; }));
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(server.lastIfNoneMatch(), "\"v1\"");
    ASSERT_FALSE(second.error) << second.error->description.toStdString();
    EXPECT_EQ(second.image.size(), QSize(16, 8));
    EXPECT_EQ(second.cacheType, Loader::CacheType::Disk);

    // Without the option the memory copy answers and the server is not asked.
    Report third;
    loader->load(server.url(), {}, {}, third.completion());
    EXPECT_EQ(third.calls, 1);
    EXPECT_EQ(third.cacheType, Loader::CacheType::Memory);
    EXPECT_EQ(server.requests(), 2);
}

TEST_F(RemoteImageLoaderTest, WithoutRefreshTheDiskCopyServesAfterMemoryIsCleared) {
    EtagServer server("max-age=0");
    Report first;
    loader->load(server.url(), {}, {}, first.completion());
    ASSERT_TRUE(support::waitFor([&] { return first.calls == 1; }));
    loader->clearMemory();
    Report second;
    loader->load(server.url(), {}, {}, second.completion());
    ASSERT_TRUE(support::waitFor([&] { return second.calls == 1; }));
    EXPECT_FALSE(second.error);
    EXPECT_EQ(second.cacheType, Loader::CacheType::Disk);
    EXPECT_EQ(server.requests(), 1);
}

} // namespace
