/*
 * Drives the remote-image helpers against a local peer that serves generated PNGs, on a test
 * clock. Each test shows a picture in a QLabel, waits for the completion callback and checks the
 * label's pixmap size. Pictures are scaled down to the label's width but never up. A placeholder
 * appears at once unless DelayPlaceholder holds it back until a failure. A late answer, or an
 * answer for a deleted view, changes nothing. Held answers let the slow picture's reply be
 * released at a moment the test chooses.
 */
#include "ui/RemoteImage.h"

#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>

namespace {

using Loader = kit::RemoteImageLoader;

// Encodes a real PNG of the given size filled with one colour, so the decoded picture's dimensions
// can be compared exactly with what was served.
QByteArray pngBytes(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The 7 by 7 size matches none of the served pictures (750x500, 200x100, 50x50), so a 7x7 pixmap
// shows that the placeholder is on show.
QPixmap placeholderPicture() {
    QPixmap p(7, 7);
    p.fill(Qt::magenta);
    return p;
}

class ShowRemoteImageTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // Emptying the shared loader's memory cache keeps a picture shown by an earlier test from
        // being reused from memory.
        Loader::shared()->clearMemory();
        serve(QStringLiteral("/wide.png"), 750, 500);
        serve(QStringLiteral("/small.png"), 200, 100);
        // By default /slow.png answers at once with a 50x50 picture; holdSlowAnswers registers the
        // path again with a held handler.
        peer.on(QStringLiteral("/slow.png"), [](const support::ApiPeer::Request&) {
            support::ApiPeer::Reply reply;
            reply.body = pngBytes(50, 50);
            reply.contentType = "image/png";
            return reply;
        });
        // The 320-pixel width is what wide pictures are fitted to; tests that need another width
        // resize the label.
        label.resize(320, 200);
    }
    void TearDown() override {
        held.release();
        // The shared loader keeps connections open; closing them lets the peer stop at once.
        Loader::shared()->network()->clearConnectionCache();
        ClockTest::TearDown();
    }
    // The slow picture's answers wait until the test lets them go, however slow the machine.
    void holdSlowAnswers() {
        support::ApiPeer::Reply reply;
        reply.body = pngBytes(50, 50);
        reply.contentType = "image/png";
        peer.on(QStringLiteral("/slow.png"), held.handler(reply));
    }
    void serve(const QString& path, int w, int h) {
        const QByteArray png = pngBytes(w, h);
        peer.on(path, [png](const support::ApiPeer::Request&) {
            support::ApiPeer::Reply reply;
            reply.body = png;
            reply.contentType = "image/png";
            return reply;
        });
    }
    // deviceIndependentSize divides out the device pixel ratio, so sizes are compared in label
    // units on any screen.
    QSizeF shown() const { return label.pixmap().deviceIndependentSize(); }
    // Loads url into the label and waits for the completion.
    bool showAndWait(const QString& path, ui::RemoteImageOptions options = {}) {
        int calls = 0;
        // An empty path sends a null address instead of a peer URL, which is the case the
        // nil-error test checks.
        ui::showRemoteImage(&label, path.isEmpty() ? QString() : peer.url(path),
                            placeholderPicture(), options,
                            [&](const QPixmap&, const auto&, auto, const QUrl&) { ++calls; });
        // Returns false if the completion never reaches exactly one call within the harness's
        // wait.
        return support::waitFor([&] { return calls == 1; });
    }

    support::ApiPeer peer;
    HeldAnswer held; // released before the peer goes, so none of its workers is left waiting
    QLabel label;
};

TEST_F(ShowRemoteImageTest, AWidePictureIsScaledDownToTheViewWidth) {
    ASSERT_TRUE(showAndWait(QStringLiteral("wide.png")));
    EXPECT_NEAR(shown().width(), 320, 0.01);
    // Scaling 750x500 to width 320 uses the factor 320/750 ≈ 0.4267, which gives a height of 500 ×
    // 0.4267 ≈ 213.33. The 0.7 tolerance allows rounding to whole device pixels.
    EXPECT_NEAR(shown().height(), 213.33, 0.7);
}

// A picture shown again at the same size is the same fitted copy; another size gets its own.
TEST_F(ShowRemoteImageTest, APictureShownAgainAtTheSameSizeIsFittedOnce) {
    ASSERT_TRUE(showAndWait(QStringLiteral("wide.png")));
    const QPixmap first = label.pixmap();
    ASSERT_TRUE(showAndWait(QStringLiteral("wide.png")));
    // An equal cacheKey means the label got back the very same fitted pixmap, not a fresh scaling
    // of the downloaded picture.
    EXPECT_EQ(label.pixmap().cacheKey(), first.cacheKey());
    EXPECT_EQ(label.pixmap().toImage(), first.toImage());
    label.resize(160, 100);
    ASSERT_TRUE(showAndWait(QStringLiteral("wide.png")));
    // At width 160 the copy is 160 × 106.67 and a distinct pixmap with its own cacheKey.
    EXPECT_NEAR(shown().width(), 160, 0.01);
    EXPECT_NE(label.pixmap().cacheKey(), first.cacheKey());
}

TEST_F(ShowRemoteImageTest, ANarrowPictureIsNeverEnlarged) {
    ASSERT_TRUE(showAndWait(QStringLiteral("small.png")));
    // 200 is under the label's 320, so the picture keeps its own 200x100 instead of being
    // stretched.
    EXPECT_EQ(shown(), QSizeF(200, 100));
}

TEST_F(ShowRemoteImageTest, AViewWithoutWidthShowsThePictureAsItIs) {
    label.resize(0, 0);
    ASSERT_TRUE(showAndWait(QStringLiteral("wide.png")));
    // With zero width there is nothing to fit to, so the full 750x500 is shown.
    EXPECT_EQ(shown(), QSizeF(750, 500));
}

TEST_F(ShowRemoteImageTest, ThePlaceholderShowsAtOnceAndStaysWhenTheLoadFails) {
    int calls = 0;
    std::optional<Loader::Error> error;
    QPixmap loaded;
    ui::showRemoteImage(
        &label, peer.url(QStringLiteral("missing.png")), placeholderPicture(), {},
        [&](const QPixmap& image, const std::optional<Loader::Error>& e, auto, const QUrl&) {
            ++calls;
            error = e;
            loaded = image;
        });
    // The placeholder is set synchronously, before any network answer.
    EXPECT_EQ(shown(), QSizeF(7, 7));
    ASSERT_TRUE(support::waitFor([&] { return calls == 1; }));
    EXPECT_TRUE(error);
    // A failed load hands the completion a null pixmap together with an error, and the placeholder
    // stays in the label.
    EXPECT_TRUE(loaded.isNull());
    EXPECT_EQ(shown(), QSizeF(7, 7));
}

TEST_F(ShowRemoteImageTest, DelayPlaceholderShowsItOnlyWhenTheLoadFails) {
    QPixmap before(3, 3);
    before.fill(Qt::black);
    label.setPixmap(before);
    int calls = 0;
    ui::showRemoteImage(&label, peer.url(QStringLiteral("missing.png")), placeholderPicture(),
                        Loader::DelayPlaceholder,
                        [&](const QPixmap&, const auto&, auto, const QUrl&) { ++calls; });
    // Under DelayPlaceholder the label keeps the 3x3 picture it already had until the failure
    // arrives.
    EXPECT_EQ(shown(), QSizeF(3, 3));
    ASSERT_TRUE(support::waitFor([&] { return calls == 1; }));
    EXPECT_EQ(shown(), QSizeF(7, 7));

    // A load that works never shows the placeholder.
    label.setPixmap(before);
    ASSERT_TRUE(showAndWait(QStringLiteral("small.png"), Loader::DelayPlaceholder));
    EXPECT_EQ(shown(), QSizeF(200, 100));
}

TEST_F(ShowRemoteImageTest, WithoutAnAddressTheCompletionGetsTheNilError) {
    int calls = 0;
    std::optional<Loader::Error> error;
    ui::showRemoteImage(
        &label, QString(), placeholderPicture(), {},
        [&](const QPixmap&, const std::optional<Loader::Error>& e, auto, const QUrl&) {
            ++calls;
            error = e;
        });
    // With no address the completion is not called inline. It is queued and runs when advance(0)
    // processes pending work, with code -1 and a fixed description.
    EXPECT_EQ(calls, 0);
    advance(0);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, -1);
    EXPECT_EQ(error->description, QStringLiteral("Trying to load a nil url"));
    EXPECT_EQ(shown(), QSizeF(7, 7));
}

TEST_F(ShowRemoteImageTest, ALateAnswerNeverReplacesANewerPicture) {
    holdSlowAnswers();
    int slowCalls = 0;
    ui::showRemoteImage(&label, peer.url(QStringLiteral("slow.png")), placeholderPicture(), {},
                        [&](const QPixmap&, const auto&, auto, const QUrl&) { ++slowCalls; });
    ASSERT_TRUE(
        support::waitFor([&] { return !peer.requestsTo(QStringLiteral("/slow.png")).empty(); }));
    ASSERT_TRUE(showAndWait(QStringLiteral("small.png")));
    // After the second call the label's recorded address is the small picture's. The slow answer
    // released next arrives for an address the label no longer has, and its completion is not
    // called.
    EXPECT_EQ(ui::remoteImageURL(&label), peer.url(QStringLiteral("small.png")));
    held.release();
    // Lets the released reply finish, so the checks below see whatever it would have done.
    support::waitForNetworkIdle();
    EXPECT_EQ(slowCalls, 0);
    EXPECT_EQ(shown(), QSizeF(200, 100));
}

TEST_F(ShowRemoteImageTest, AViewGoneBeforeTheAnswerIsLeftAlone) {
    holdSlowAnswers();
    auto* doomed = new QLabel;
    doomed->resize(100, 100);
    ui::showRemoteImage(doomed, peer.url(QStringLiteral("slow.png")), placeholderPicture());
    ASSERT_TRUE(
        support::waitFor([&] { return !peer.requestsTo(QStringLiteral("/slow.png")).empty(); }));
    // The label is deleted while its request is held. The test passes if the released answer then
    // causes no crash, which is why it ends with SUCCEED and no assertion.
    delete doomed;
    held.release();
    support::waitForNetworkIdle();
    SUCCEED();
}

TEST_F(ShowRemoteImageTest, ACachedPictureOfTheAddressStandsInForThePlaceholder) {
    // This first load puts the 50x50 picture into the loader's caches.
    ASSERT_TRUE(showAndWait(QStringLiteral("slow.png")));
    label.clear();
    // Asked again past the caches, the picture they hold shows until the answer.
    int calls = 0;
    // RefreshCached sends the request past the caches, yet the cached 50x50 picture is shown
    // synchronously instead of the placeholder, before the completion runs.
    ui::showRemoteImageWithPreviousCachedImage(
        &label, peer.url(QStringLiteral("slow.png")), placeholderPicture(), Loader::RefreshCached,
        {}, [&](const QPixmap&, const auto&, auto, const QUrl&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(shown(), QSizeF(50, 50));
    ASSERT_TRUE(support::waitFor([&] { return calls == 1; }));
    // Out of memory, the disk copy stands in.
    Loader::shared()->clearMemory();
    label.clear();
    ui::showRemoteImageWithPreviousCachedImage(&label, peer.url(QStringLiteral("slow.png")),
                                               placeholderPicture(), Loader::RefreshCached);
    EXPECT_EQ(shown(), QSizeF(50, 50));
    // An address no cache holds shows the placeholder.
    ui::showRemoteImageWithPreviousCachedImage(&label, peer.url(QStringLiteral("missing.png")),
                                               placeholderPicture());
    EXPECT_EQ(shown(), QSizeF(7, 7));
}

TEST_F(ShowRemoteImageTest, AnimationFramesGrowAsPicturesArriveAndCycle) {
    // Three addresses are given but missing.png fails, so the frames stop at two.
    ui::setAnimationImagesWithURLs(&label, {peer.url(QStringLiteral("wide.png")),
                                            peer.url(QStringLiteral("small.png")),
                                            peer.url(QStringLiteral("missing.png"))});
    ASSERT_TRUE(support::waitFor([&] { return ui::animationImages(&label).size() == 2; }));
    QList<QSize> sizes;
    for (const QPixmap& frame : ui::animationImages(&label))
        sizes << frame.size();
    // Frames are added in the order their pictures arrive, so the test checks only which sizes are
    // present.
    EXPECT_TRUE(sizes.contains(QSize(750, 500)) && sizes.contains(QSize(200, 100)));
    // The first frame shows, then each for a thirtieth of a second in turn.
    EXPECT_EQ(label.pixmap().size(), sizes.at(0));
    advance(1.0 / 30);
    EXPECT_EQ(label.pixmap().size(), sizes.at(1));
    advance(1.0 / 30);
    EXPECT_EQ(label.pixmap().size(), sizes.at(0));
}

TEST_F(ShowRemoteImageTest, CancelledAnimationLoadsAddNoFrames) {
    holdSlowAnswers();
    ui::setAnimationImagesWithURLs(&label, {peer.url(QStringLiteral("slow.png"))});
    ASSERT_TRUE(
        support::waitFor([&] { return !peer.requestsTo(QStringLiteral("/slow.png")).empty(); }));
    // Cancelling happens while the request is held at the peer, so its answer arrives after the
    // cancel.
    ui::cancelCurrentAnimationImagesLoad(&label);
    held.release();
    // The same picture, asked for later by another view, arrives after the cancelled one would.
    QLabel other;
    int calls = 0;
    // The other view's completion comes after the release, so the cancelled answer has had its
    // chance to arrive too; the label must still have no frames.
    ui::showRemoteImage(&other, peer.url(QStringLiteral("slow.png")), placeholderPicture(), {},
                        [&](const QPixmap&, const auto&, auto, const QUrl&) { ++calls; });
    ASSERT_TRUE(support::waitFor([&] { return calls == 1; }));
    EXPECT_TRUE(ui::animationImages(&label).isEmpty());
}

} // namespace
