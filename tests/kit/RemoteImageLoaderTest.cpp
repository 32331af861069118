/*
 * Tests the remote image loader against local HTTP servers. Each load reports through a completion
 * with the picture, an optional error, where the answer came from (None, Memory or Disk) and the
 * address. The fixture gives every test a new loader on a temporary cache directory with empty
 * memory, plus a clock that tests advance, or flush to run deferred reports. Helpers encode
 * solid-colour pictures, record completions in Report, run a server with ETag validators, and hold
 * the global thread pool so a test can act between a finished download and its decode.
 */
#include "kit/network/RemoteImageLoader.h"

#include "kit/network/NetworkAccess.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThreadPool>

#include <httplib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace {

using Loader = kit::RemoteImageLoader;

// Encodes a solid w x h picture in the named format through an in-memory buffer, so servers answer
// with real encoded bytes; the format must be one QImage can write.
QByteArray pictureBytes(int w, int h, QColor color, const char* format) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngBytes(int w, int h, QColor color) {
    return pictureBytes(w, h, color, "PNG");
}

// Builds a handler that answers every request with the same PNG bytes; delay goes into the reply's
// delaySeconds, and one test passes -1 for a picture it cancels before it arrives.
support::ApiPeer::Handler picture(const QByteArray& png, double delay = 0) {
    return [png, delay](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.body = png;
        reply.contentType = "image/png";
        reply.delaySeconds = delay;
        return reply;
    };
}

// Records what a completion was called with: calls counts the calls, so a test can check that a
// load reported exactly once or not at all, and the other fields keep the latest call's values.
struct Report {
    int calls = 0;
    QPixmap image;
    std::optional<Loader::Error> error;
    Loader::CacheType cacheType = Loader::CacheType::None;
    QUrl url;
    // The lambda captures this, so the Report must stay alive until its load has reported or been
    // cancelled; tests keep each Report until then.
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
    // Building the loader on the temporary directory keeps disk copies from passing between tests,
    // and clearMemory makes each test start with no picture in memory.
    void SetUp() override {
        ClockTest::SetUp();
        loader = std::make_unique<Loader>(cacheDir.path());
        loader->clearMemory();
    }
    // Resetting the loader here destroys it before ClockTest::TearDown runs; as a member it would
    // otherwise go only after TearDown.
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
    // Members of the derived class are destroyed first, so the peer stops before the loader and
    // the cache directory go.
    support::ApiPeer peer;
};

// The first load goes over the network and reports cache type None. The second load of the same
// address is answered from memory inside the call itself, since second.calls is checked without
// waiting, and the peer still has only one request.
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

// Every picture is served under its own path and all loads run at once. The last entry is the
// first half of the PNG and must fail as kErrorUndecodable; every other format must decode to 30 x
// 20.
TEST_F(RemoteImagePeerTest, EveryFormatTheToolkitReadsIsShownAndACutPictureIsUndecodable) {
    const QByteArray png = pngBytes(30, 20, Qt::red);
    const std::pair<const char*, QByteArray> pictures[] = {
        {"/p.png", png},
        {"/p.jpg", pictureBytes(30, 20, Qt::red, "JPEG")},
        {"/p.bmp", pictureBytes(30, 20, Qt::red, "BMP")},
        {"/p.ppm", pictureBytes(30, 20, Qt::red, "PPM")},
        {"/cut.png", png.left(png.size() / 2)},
    };
    std::array<Report, std::size(pictures)> reports;
    for (size_t i = 0; i < std::size(pictures); ++i) {
        peer.on(QString::fromLatin1(pictures[i].first), picture(pictures[i].second));
        loader->load(QUrl(peer.url(QString::fromLatin1(pictures[i].first).mid(1))), {}, {},
                     reports[i].completion());
    }
    ASSERT_TRUE(support::waitFor([&] {
        return std::all_of(reports.begin(), reports.end(), [](const Report& r) { return r.calls; });
    }));
    // The bound i + 1 stops before the cut picture, which is checked separately below.
    for (size_t i = 0; i + 1 < std::size(pictures); ++i) {
        EXPECT_FALSE(reports[i].error) << pictures[i].first;
        EXPECT_EQ(reports[i].image.size(), QSize(30, 20)) << pictures[i].first;
    }
    ASSERT_TRUE(reports.back().error);
    EXPECT_EQ(reports.back().error->code, Loader::kErrorUndecodable);
}

// Walks every file under the cache directory, subdirectories included, and checks that no path
// contains the word taken from the address. At least one file must exist, or the check would pass
// on an empty directory.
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

// Each address that is not http, and an http one with no host, must fail with
// kErrorUnsupportedUrl. The failure is reported only on clock->flush and never inside load. An
// empty QUrl fails with code -1 and its own description. No peer is needed because nothing is ever
// requested.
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

// An address the peer has no handler for must report the HTTP status 404 as its error code; a 200
// answer that is not a picture must fail as undecodable.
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

// Holding the slow answer lets the test make a second load for the same view while the first
// request is still open, and urlForView must then give the newer address. Once the slow answer is
// released, its completion must still not run.
TEST_F(RemoteImagePeerTest, ANewerLoadForTheSameViewCancelsTheOlder) {
    HeldAnswer held; // the slow answer comes only once the newer load has been made
    support::ApiPeer::Reply slowPicture;
    slowPicture.body = pngBytes(10, 10, Qt::red);
    slowPicture.contentType = "image/png";
    peer.on(QStringLiteral("/slow.png"), held.handler(slowPicture));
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
    // Let the slow answer arrive, if it was still asked for: it must not be heard.
    held.release();
    support::waitForNetworkIdle();
    EXPECT_EQ(slow.calls, 0);
    EXPECT_EQ(fast.image.size(), QSize(12, 12));
}

// Destroying the view right after loadForView must cancel its load, so once the network is idle
// the completion has never run.
TEST_F(RemoteImagePeerTest, AViewThatGoesAwayCancelsItsLoad) {
    peer.on(QStringLiteral("/slow.png"), picture(pngBytes(10, 10, Qt::red)));
    Report report;
    auto view = std::make_unique<QObject>();
    loader->loadForView(view.get(), QUrl(peer.url(QStringLiteral("slow.png"))), {}, {},
                        report.completion());
    view.reset();
    support::waitForNetworkIdle();
    EXPECT_EQ(report.calls, 0);
}

// A server with HTTP validators and the given cache rule; a matching ETag gets 304. Its picture
// and ETag change with setVersion.
class EtagServer {
public:
    // The handler counts requests and records If-None-Match, then sends ETag "vN" for the current
    // version along with the configured Cache-Control. A matching header gets 304 with no body;
    // otherwise it sends a PNG 8 + 8 * version wide, so version 1 is 16 x 8 and version 2 is 24 x
    // 8.
    explicit EtagServer(std::string cacheControl)
        : m_cacheControl(std::move(cacheControl)) {
        m_server.Get("/e.png", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's thread while the tests read the counters on the
            // main thread, so every shared member is read and written under m_mutex.
            std::lock_guard lock(m_mutex);
            ++m_requests;
            const auto match = req.headers.find("If-None-Match");
            m_lastIfNoneMatch = match == req.headers.end() ? std::string() : match->second;
            const std::string etag = "\"v" + std::to_string(m_version) + "\"";
            res.headers.emplace("ETag", etag);
            res.headers.emplace("Cache-Control", m_cacheControl);
            if (m_lastIfNoneMatch == etag) {
                res.status = 304;
                return;
            }
            res.body = pngBytes(8 + 8 * m_version, 8, Qt::blue).toStdString();
            res.headers.emplace("Content-Type", "image/png");
        });
        // One request per connection, so stopping never waits for an idle keep-alive.
        m_server.set_keep_alive_max_count(1);
        // The port is bound on loopback before the listening thread starts, so url() is valid as
        // soon as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // stop makes listen_after_bind return so the join can end; a std::thread destroyed while still
    // joinable terminates the program.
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
    void setVersion(int version) {
        std::lock_guard lock(m_mutex);
        m_version = version;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    int m_requests = 0;
    int m_version = 1;
    std::string m_lastIfNoneMatch;
    std::string m_cacheControl;
};

// Walks RefreshCached through four phases. First comes a network download. Next, a memory answer
// with no request. After kRevalidateSeconds, a memory answer plus a conditional request that gets
// 304. After the version change, a memory answer followed by the new picture.
TEST_F(RemoteImageLoaderTest, RefreshCachedAnswersFromMemoryAndRevalidatesInTheBackground) {
    EtagServer server("no-cache");
    Report first;
    loader->load(server.url(), Loader::RefreshCached, {}, first.completion());
    ASSERT_TRUE(support::waitFor([&] { return first.calls == 1; }));
    ASSERT_FALSE(first.error);
    EXPECT_EQ(first.cacheType, Loader::CacheType::None);
    // The first request has no If-None-Match because nothing was cached yet.
    EXPECT_EQ(server.lastIfNoneMatch(), "");

    // Shown again soon after (a list scrolled back): memory answers, the server is not asked.
    Report soon;
    loader->load(server.url(), Loader::RefreshCached, {}, soon.completion());
    EXPECT_EQ(soon.calls, 0); // never inside the call
    clock->flush();
    EXPECT_EQ(soon.calls, 1);
    EXPECT_EQ(soon.cacheType, Loader::CacheType::Memory);
    // No download is in flight: within the revalidation window memory is trusted without asking
    // the server.
    EXPECT_EQ(loader->downloadsInFlight(), 0);

    // Later the memory copy still answers at once, and the server is asked whether it changed:
    // it did not (304), so nothing more is reported.
    advance(Loader::kRevalidateSeconds + 1);
    Report later;
    loader->load(server.url(), Loader::RefreshCached, {}, later.completion());
    clock->flush();
    EXPECT_EQ(later.calls, 1);
    EXPECT_EQ(later.cacheType, Loader::CacheType::Memory);
    EXPECT_EQ(later.image.size(), QSize(16, 8));
    ASSERT_TRUE(support::waitFor([&] { return loader->downloadsInFlight() == 0; }));
    // Two requests so far: the first download, and this conditional one, which sent back ETag "v1"
    // and got 304, so no second report follows.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(server.lastIfNoneMatch(), "\"v1\"");
    EXPECT_EQ(later.calls, 1);

    // The server has a new picture: it follows the memory copy (or, should the server be
    // quicker than the event loop, comes alone).
    server.setVersion(2);
    advance(Loader::kRevalidateSeconds + 1);
    std::vector<std::pair<QSize, Loader::CacheType>> shown;
    loader->load(server.url(), Loader::RefreshCached, {},
                 [&](const QPixmap& image, const std::optional<Loader::Error>& error,
                     Loader::CacheType cacheType, const QUrl&) {
                     EXPECT_FALSE(error);
                     shown.emplace_back(image.size(), cacheType);
                 });
    // Waits for the 24 x 8 picture, 8 + 8 * 2 wide. Whether the 16 x 8 memory copy was shown first
    // depends on timing, so there are at most two reports, and the last one comes from the
    // network.
    ASSERT_TRUE(
        support::waitFor([&] { return !shown.empty() && shown.back().first == QSize(24, 8); }));
    EXPECT_EQ(shown.back().second, Loader::CacheType::None);
    if (shown.size() == 2) {
        EXPECT_EQ(shown.front(), std::make_pair(QSize(16, 8), Loader::CacheType::Memory));
    }
    EXPECT_LE(shown.size(), 2u);

    // And memory now holds the new one.
    Report after;
    // No options and no waiting: the new picture is already in memory, and the request count stays
    // at 3.
    loader->load(server.url(), {}, {}, after.completion());
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(after.image.size(), QSize(24, 8));
    EXPECT_EQ(server.requests(), 3);
}

// The refresh starts a revalidation at once, so one download is in flight. Cancelling it stops
// that download, and the deferred memory answer is dropped too, so gone never reports. Memory
// keeps version 1's 16 x 8 picture although the server now has version 2.
TEST_F(RemoteImageLoaderTest, ACancelledRefreshReportsNothingAndStopsItsRevalidation) {
    EtagServer server("no-cache");
    Report first;
    loader->load(server.url(), Loader::RefreshCached, {}, first.completion());
    ASSERT_TRUE(support::waitFor([&] { return first.calls == 1; }));
    server.setVersion(2);
    advance(Loader::kRevalidateSeconds + 1);
    Report gone;
    const quint64 id = loader->load(server.url(), Loader::RefreshCached, {}, gone.completion());
    EXPECT_EQ(loader->downloadsInFlight(), 1);
    loader->cancel(id);
    EXPECT_EQ(loader->downloadsInFlight(), 0);
    clock->flush();
    // Memory keeps the picture it had; the cancelled load heard nothing.
    Report next;
    loader->load(server.url(), {}, {}, next.completion());
    EXPECT_EQ(next.cacheType, Loader::CacheType::Memory);
    EXPECT_EQ(next.image.size(), QSize(16, 8));
    EXPECT_EQ(gone.calls, 0);
}

// With max-age=0 and no RefreshCached, the disk copy answers once memory is cleared, and the
// server sees only the first request.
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

// Runs once without RefreshCached and once with it, each time with empty memory and no recorded
// requests. Three loads plus one view load of the same address start one download. The view load,
// cancelled at once, hears nothing, and the three others get the very same decoded QPixmap, as
// their equal cacheKey values show.
TEST_F(RemoteImagePeerTest, LoadsOfOneAddressShareOneDownloadAndOneDecode) {
    peer.on(QStringLiteral("/shared.png"), picture(pngBytes(20, 10, Qt::red)));
    const QUrl url(peer.url(QStringLiteral("shared.png")));
    for (const Loader::Options options :
         {Loader::Options{}, Loader::Options{Loader::RefreshCached}}) {
        loader->clearMemory();
        peer.clearRequests();
        std::array<Report, 3> reports;
        QObject cancelled;
        Report dropped;
        for (Report& report : reports)
            loader->load(url, options, {}, report.completion());
        loader->loadForView(&cancelled, url, options, {}, dropped.completion());
        loader->cancelForView(&cancelled);
        EXPECT_EQ(loader->downloadsInFlight(), 1);
        ASSERT_TRUE(support::waitFor([&] {
            return std::all_of(reports.begin(), reports.end(),
                               [](const Report& r) { return r.calls == 1; });
        }));
        EXPECT_EQ(peer.requestsTo(QStringLiteral("/shared.png")).size(), 1u);
        EXPECT_EQ(dropped.calls, 0);
        for (const Report& report : reports) {
            ASSERT_FALSE(report.error);
            // The very same decoded picture.
            EXPECT_EQ(report.image.cacheKey(), reports[0].image.cacheKey());
        }
    }
}

// Two loads wait on one download. Cancelling the first leaves the download running; cancelling the
// second stops it, so downloadsInFlight falls to 0 and no reply under the loader's network manager
// is still running.
TEST_F(RemoteImagePeerTest, WhenTheLastWaiterGoesTheDownloadStops) {
    peer.on(QStringLiteral("/never.png"), picture(pngBytes(4, 4, Qt::red), -1));
    const QUrl url(peer.url(QStringLiteral("never.png")));
    Report one, two;
    const quint64 first = loader->load(url, {}, {}, one.completion());
    const quint64 second = loader->load(url, {}, {}, two.completion());
    ASSERT_TRUE(
        support::waitFor([&] { return !peer.requestsTo(QStringLiteral("/never.png")).empty(); }));
    loader->cancel(first);
    EXPECT_EQ(loader->downloadsInFlight(), 1);
    loader->cancel(second);
    EXPECT_EQ(loader->downloadsInFlight(), 0);
    EXPECT_TRUE(support::waitFor([&] {
        // Replies are looked up as children of the loader's own network manager, so only its
        // requests count.
        const auto replies = loader->network()->findChildren<QNetworkReply*>();
        return std::none_of(replies.begin(), replies.end(),
                            [](QNetworkReply* r) { return r->isRunning(); });
    }));
    EXPECT_EQ(one.calls + two.calls, 0);
}

// The limit is 800 + 200 = 1000 bytes. After a and b, reloading a makes b the least recently used,
// so loading c pushes out b. The big picture is 40 * 40 * 4 = 6400 bytes, more than the whole
// limit, so it is not kept and c stays.
TEST_F(RemoteImagePeerTest, MemoryKeepsTheRecentlyUsedPicturesWithinItsByteLimit) {
    // 10 x 10 pictures of 4 bytes a pixel: two fit, a third pushes out the least recently used.
    const qint64 pictureBytes = 10 * 10 * 4;
    loader->setMemoryLimit(2 * pictureBytes + pictureBytes / 2);
    const auto url = [&](const char* name) { return QUrl(peer.url(QString::fromLatin1(name))); };
    for (const char* name : {"/a.png", "/b.png", "/c.png"})
        peer.on(QString::fromLatin1(name), picture(pngBytes(10, 10, Qt::green)));
    peer.on(QStringLiteral("/big.png"), picture(pngBytes(40, 40, Qt::green)));
    // Loads one address, waits for its single report and returns where the picture came from.
    const auto loadNow = [&](const char* name) {
        Report report;
        loader->load(url(name), {}, {}, report.completion());
        EXPECT_TRUE(support::waitFor([&] { return report.calls == 1; })) << name;
        EXPECT_FALSE(report.image.isNull()) << name;
        return report.cacheType;
    };
    loadNow("a.png");
    loadNow("b.png");
    EXPECT_EQ(loadNow("a.png"), Loader::CacheType::Memory); // a is now the more recent
    loadNow("c.png");
    EXPECT_TRUE(loader->isInMemory(url("a.png")));
    EXPECT_FALSE(loader->isInMemory(url("b.png")));
    EXPECT_TRUE(loader->isInMemory(url("c.png")));
    EXPECT_LE(loader->memoryUsed(), loader->memoryLimit());

    // A picture larger than the whole limit is shown but not kept, and pushes nothing out.
    EXPECT_NE(loadNow("big.png"), Loader::CacheType::Memory);
    EXPECT_FALSE(loader->isInMemory(url("big.png")));
    EXPECT_TRUE(loader->isInMemory(url("c.png")));
    EXPECT_LE(loader->memoryUsed(), loader->memoryLimit());
}

// Holds the global thread pool, where pictures are decoded, until let go: a decode asked for
// meanwhile waits behind the one task it may run.
class HeldDecodes {
public:
    // Cuts the pool to one thread and fills it with a task that waits on the gate, so every decode
    // queued afterwards waits until letGo. The old maximum is kept for the destructor.
    HeldDecodes() {
        QThreadPool* pool = QThreadPool::globalInstance();
        m_before = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        pool->start([gate = m_gate.get_future().share()] { gate.wait(); });
    }
    // Releasing the gate and waiting for the pool before its size is restored means decodes held
    // here finish while this object still exists.
    ~HeldDecodes() {
        letGo();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_before);
    }
    // m_held lets letGo be called twice, since a second set_value on the same promise throws.
    void letGo() {
        if (m_held) {
            m_held = false;
            m_gate.set_value();
        }
    }

private:
    std::promise<void> m_gate;
    bool m_held = true;
    int m_before = 0;
};

// The bytes are in: the network side of the load is over, its decode waits.
bool downloaded(const support::ApiPeer& peer, const QString& path) {
    // Both conditions are needed: a request seen by the peer does not mean its bytes have arrived.
    return support::waitFor([&] {
        return peer.requestsTo(path).size() == 1 && kit::NetworkAccess::repliesInFlight().isEmpty();
    });
}

// With decodes held, the first load's bytes arrive and its decode waits. The second load of the
// same address must join that decode rather than download again, so one download stays in flight
// and neither load has reported. After letGo, both get the 12 x 9 picture from the single request,
// and memory keeps it.
TEST_F(RemoteImagePeerTest, ALoadAskedWhileThePictureIsDecodedWaitsForThatDecode) {
    peer.on(QStringLiteral("/d.png"), picture(pngBytes(12, 9, Qt::red)));
    const QUrl url(peer.url(QStringLiteral("d.png")));
    HeldDecodes decodes;
    Report first;
    loader->load(url, {}, {}, first.completion());
    ASSERT_TRUE(downloaded(peer, QStringLiteral("/d.png")));
    Report second;
    loader->load(url, {}, {}, second.completion());
    EXPECT_EQ(loader->downloadsInFlight(), 1);
    EXPECT_EQ(first.calls + second.calls, 0);

    decodes.letGo();
    ASSERT_TRUE(support::waitFor([&] { return first.calls == 1 && second.calls == 1; }));
    EXPECT_EQ(first.image.size(), QSize(12, 9));
    EXPECT_EQ(second.image.size(), QSize(12, 9));
    EXPECT_EQ(peer.requestsTo(QStringLiteral("/d.png")).size(), 1u);
    EXPECT_TRUE(loader->isInMemory(url));
    EXPECT_EQ(loader->downloadsInFlight(), 0);
}

// Two cases with decodes held: cancelling the only load after its bytes arrived, and destroying
// the loader itself. Either way the decode ends later and must not call the completion; in the
// first case it must not store the picture either.
TEST_F(RemoteImagePeerTest, ADecodeEndingAfterItsLoadWasCancelledOrItsLoaderWentTellsNoOne) {
    peer.on(QStringLiteral("/e.png"), picture(pngBytes(8, 8, Qt::blue)));
    const QUrl url(peer.url(QStringLiteral("e.png")));
    {
        HeldDecodes decodes;
        Report cancelled;
        const quint64 id = loader->load(url, {}, {}, cancelled.completion());
        ASSERT_TRUE(downloaded(peer, QStringLiteral("/e.png")));
        loader->cancel(id);
        EXPECT_EQ(loader->downloadsInFlight(), 0);
        decodes.letGo();
        QThreadPool::globalInstance()->waitForDone();
        support::waitForNetworkIdle();
        EXPECT_EQ(cancelled.calls, 0);
        EXPECT_FALSE(loader->isInMemory(url));
    }
    {
        HeldDecodes decodes;
        Report orphaned;
        // The query makes this a new address for the loader while the same handler answers, so the
        // peer's count for /e.png reaches 2.
        loader->load(QUrl(peer.url(QStringLiteral("e.png?again"))), {}, {}, orphaned.completion());
        ASSERT_TRUE(support::waitFor([&] {
            return peer.requestsTo(QStringLiteral("/e.png")).size() == 2 &&
                   kit::NetworkAccess::repliesInFlight().isEmpty();
        }));
        // The loader goes while its decode is held; TearDown's reset then finds nothing left to
        // do.
        loader.reset();
        decodes.letGo();
        QThreadPool::globalInstance()->waitForDone();
        support::waitForNetworkIdle();
        EXPECT_EQ(orphaned.calls, 0);
    }
}

} // namespace
