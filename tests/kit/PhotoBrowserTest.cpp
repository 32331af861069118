/*
 * Tests the full-screen photo browser against a local HTTP peer that serves the same red PNG at
 * three paths. Each test presents the browser over a root view controller in a shown window, then
 * advances the test clock so the presentation animation can finish before checking. The cases
 * cover the start picture and its loading, the one-based counter, and paging by the carousel and
 * by finger. They also cover closing on a tap, clamping the start index, refusing to open without
 * pictures or a root, and a picture that cannot be loaded.
 */
#include "kit/screens/PhotoBrowser.h"
#include "kit/lists/Carousel.h"
#include "kit/network/HttpTransport.h"
#include "kit/network/RemoteImageLoader.h"
#include "kit/screens/Window.h"
#include "support/ApiPeer.h"
#include "support/Finger.h"
#include "support/Harness.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>

namespace {

// Returns the PNG bytes of a 40 by 20 image in one colour, encoded in memory through a QBuffer.
QByteArray png(QColor color) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PhotoBrowserTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        for (const char* name : {"a", "b", "c"}) {
            const QByteArray body = png(Qt::red);
            // Each handler holds its own copy of the bytes, so its replies do not depend on the
            // loop's locals.
            peer->on(QStringLiteral("/pics/%1.png").arg(name), [body](const auto&) {
                support::ApiPeer::Reply reply;
                reply.body = body;
                reply.contentType = "image/png";
                return reply;
            });
            // The addresses follow a, b, c, so index n in a test is the nth path.
            addresses << peer->url(QStringLiteral("pics/%1.png").arg(name));
        }
        window = std::make_unique<kit::Window>();
        root = new kit::ViewController();
        window->setContent(root);
        window->show();
        // Flushing lays out the window before any test presents over root.
        clock->flush();
    }
    void TearDown() override {
        // The window goes first and the shared loader's memory is cleared after it, so no test
        // sees pictures cached by an earlier one; the peer is stopped last.
        window.reset();
        kit::RemoteImageLoader::shared()->clearMemory();
        peer.reset();
        ClockTest::TearDown();
    }
    QLabel* currentPage(kit::PhotoBrowser* browser) {
        // Returns null when the carousel's current item is not a QLabel.
        return qobject_cast<QLabel*>(
            browser->carousel()->itemViewAtIndex(browser->carousel()->currentItemIndex()));
    }

    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;
    kit::ViewController* root = nullptr;
    QStringList addresses;
};

TEST_F(PhotoBrowserTest, OpensAtTheGivenPictureAndLoadsIt) {
    QLabel source;
    auto* browser = kit::PhotoBrowser::showOver(root, addresses, 1, &source);
    ASSERT_TRUE(browser);
    advance(0.4);
    EXPECT_EQ(root->presentedViewController(), browser);
    EXPECT_EQ(browser->geometry(), window->rect());
    EXPECT_EQ(browser->sourceView(), &source);
    EXPECT_EQ(browser->currentIndex(), 1);
    // The counter is one-based: index 1 of three reads 2/3.
    EXPECT_EQ(browser->counterLabel()->text(), "2/3");
    QLabel* page = currentPage(browser);
    ASSERT_TRUE(page);
    EXPECT_EQ(kit::PhotoBrowser::addressOfPage(page), addresses[1]);
    ASSERT_TRUE(support::waitFor([&] { return !page->pixmap().isNull(); }));
    // Fitted to the page, keeping its proportions.
    EXPECT_EQ(page->pixmap().width() / page->pixmap().devicePixelRatio(), page->width());

    browser->carousel()->scrollToItemAtIndex(2, 0);
    clock->flush();
    EXPECT_EQ(browser->counterLabel()->text(), "3/3");
    EXPECT_EQ(kit::PhotoBrowser::addressOfPage(currentPage(browser)), addresses[2]);
}

TEST_F(PhotoBrowserTest, TapClosesIt) {
    // The QPointer turns null once the browser is deleted, which shows that closing also frees it.
    QPointer<kit::PhotoBrowser> browser = kit::PhotoBrowser::showOver(root, addresses, 0, nullptr);
    advance(0.4);
    support::tap(browser->carousel());
    advance(0.4);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(browser.isNull());
}

// A finger on the browser: a drag in any direction is no tap, so the browser stays; a sideways one
// pages; only a tap closes it.
TEST_F(PhotoBrowserTest, ADragKeepsItOpenASidewaysOnePagesATapClosesIt) {
    QPointer<kit::PhotoBrowser> browser = kit::PhotoBrowser::showOver(root, addresses, 0, nullptr);
    advance(0.4);
    support::Finger finger(window.get());
    const struct {
        const char* name;
        QPoint from;
        QPoint to;
        int page;
    } drags[] = {
        {"down", {187, 300}, {187, 450}, 0},
        {"up", {187, 450}, {190, 200}, 0},
        {"slanting down", {150, 250}, {230, 480}, 0},
        {"to the left", {300, 330}, {60, 330}, 1},
        {"to the left, slanting", {300, 300}, {80, 380}, 2},
        {"to the right", {60, 330}, {300, 336}, 1},
    };
    // Pages carry over between rows: the three vertical drags leave page 0, the two leftward ones
    // go to 1 and then 2, and the rightward one returns to 1.
    for (const auto& d : drags) {
        finger.drag(d.from, d.to);
        advance(0.5);
        // The ASSERT stops the loop before browser is dereferenced if a drag had closed it.
        ASSERT_FALSE(browser.isNull()) << d.name;
        EXPECT_EQ(root->presentedViewController(), browser) << d.name;
        EXPECT_EQ(browser->currentIndex(), d.page) << d.name;
    }
    finger.tap(QPoint(187, 300));
    advance(0.5);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(browser.isNull());
}

TEST_F(PhotoBrowserTest, StartIsHeldToTheListAndNothingOpensWithoutPictures) {
    // An empty list, or no controller to present over, gives null and nothing opens.
    EXPECT_FALSE(kit::PhotoBrowser::showOver(root, {}, 0, nullptr));
    EXPECT_FALSE(kit::PhotoBrowser::showOver(nullptr, addresses, 0, nullptr));
    auto* browser = kit::PhotoBrowser::showOver(root, addresses, 7, nullptr);
    advance(0.4);
    // A start past the end lands on the last picture, index 2, and one below zero lands on index
    // 0.
    EXPECT_EQ(browser->currentIndex(), 2);
    // The browser is dismissed without animation and the clock flushed, so the next browser can be
    // presented over root.
    browser->dismissViewControllerAnimated(false);
    clock->flush();
    browser = kit::PhotoBrowser::showOver(root, addresses, -3, nullptr);
    advance(0.4);
    EXPECT_EQ(browser->currentIndex(), 0);
}

TEST_F(PhotoBrowserTest, UnloadablePictureLeavesAnEmptyPage) {
    // No handler serves this path, so its load fails.
    auto* browser = kit::PhotoBrowser::showOver(root, {peer->url("pics/missing.png")}, 0, nullptr);
    advance(0.4);
    QLabel* page = currentPage(browser);
    ASSERT_TRUE(page);
    // This waits for the failed request to finish, so the empty pixmap is its outcome and not a
    // load still running.
    support::waitForNetworkIdle();
    EXPECT_TRUE(page->pixmap().isNull());
    EXPECT_EQ(browser->counterLabel()->text(), "1/1");
}

} // namespace
