/*
 * Tests of kit::WebView that load pages from a local support::ApiPeer server and check what the
 * view reports to its delegate, what text and pictures it shows, and which addresses it asks for.
 * They also cover how kit::UrlOpener handles phone numbers and other schemes. The fixture creates
 * the view with a recording delegate and replaces the opener's handler with one that records each
 * address. Teardown clears the handler and destroys the view before the peer. Time limits are
 * exercised through the test's clock with advance and flush, and helpers below serve canned
 * replies, make PNG bytes and read back the pictures the page's document holds.
 */
#include "kit/network/WebView.h"
#include "kit/network/PageView.h"
#include "kit/network/UrlOpener.h"
#include "kit/screens/Window.h"
#include "support/ApiPeer.h"
#include "support/FileOpenWatch.h"
#include "support/Finger.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Appends one word per delegate callback, in arrival order, so a test can compare the whole
// sequence; ended turns true once either a finish or a fail has arrived and serves as a waitFor
// condition.
class RecordingDelegate : public kit::WebViewDelegate {
public:
    void webViewDidStartLoad(kit::WebView*) override { events << "start"; }
    void webViewDidFinishLoad(kit::WebView*) override { events << "finish"; }
    void webViewDidFailLoadWithError(kit::WebView*, const QString&) override { events << "fail"; }
    bool ended() const { return events.contains("finish") || events.contains("fail"); }
    QStringList events;
};

class WebViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        view = std::make_unique<kit::WebView>();
        view->setDelegate(&delegate);
        // Each address handed to the opener is recorded in opened, and returning true reports it
        // as handled.
        kit::UrlOpener::setHandler([this](const QString& address) {
            opened << address;
            return true;
        });
    }
    void TearDown() override {
        // The recording handler captures this fixture, so it is emptied before the fixture goes
        // away.
        kit::UrlOpener::setHandler({});
        // The view's kept-alive connection would hold the server's thread until it times out.
        view.reset();
        peerStorage.reset();
        ClockTest::TearDown();
    }
    // Only tests that need a server start one; the fixture owns it so TearDown can destroy it
    // after the view.
    support::ApiPeer& startPeer() {
        peerStorage = std::make_unique<support::ApiPeer>();
        return *peerStorage;
    }
    std::unique_ptr<support::ApiPeer> peerStorage;
    std::unique_ptr<kit::WebView> view;
    RecordingDelegate delegate;
    QStringList opened;
};

TEST_F(WebViewTest, ShowsAPageFromTheServer) {
    support::ApiPeer& peer = startPeer();
    peer.on("/html5/forapp/page.html", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.body = "<html><body><h1>用户协议</h1><p>第一条</p></body></html>";
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
    view->loadRequest(QUrl(peer.url("html5/forapp/page.html")));
    // The view counts as loading as soon as the request is made, before any reply.
    EXPECT_TRUE(view->isLoading());
    ASSERT_TRUE(support::waitFor([&] { return delegate.ended(); }));
    EXPECT_EQ(delegate.events, (QStringList{"start", "finish"}));
    EXPECT_TRUE(view->pageText().contains(QStringLiteral("用户协议")));
    EXPECT_TRUE(view->pageText().contains(QStringLiteral("第一条")));
    // The page is fetched exactly once.
    EXPECT_EQ(peer.requestsTo("/html5/forapp/page.html").size(), 1u);
}

// A 404 that carries an HTML body still ends in finish, not fail, and the page text is the body's
// text without its markup.
TEST_F(WebViewTest, AServerErrorPageIsStillAPage) {
    support::ApiPeer& peer = startPeer();
    peer.on("/missing", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.status = 404;
        reply.body = "<p>Not here</p>";
        reply.contentType = "text/html";
        return reply;
    });
    view->loadRequest(QUrl(peer.url("missing")));
    ASSERT_TRUE(support::waitFor([&] { return delegate.ended(); }));
    EXPECT_EQ(delegate.events, (QStringList{"start", "finish"}));
    EXPECT_EQ(view->pageText(), QStringLiteral("Not here"));
}

TEST_F(WebViewTest, FailsOnAClosedPort) {
    // Listening on a free localhost port and then closing it gives a port where nothing answers,
    // so the connection is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    view->loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/page.html").arg(port)));
    ASSERT_TRUE(support::waitFor([&] { return delegate.ended(); }));
    EXPECT_EQ(delegate.events, (QStringList{"start", "fail"}));
    // A failed load leaves no page text behind.
    EXPECT_TRUE(view->pageText().isEmpty());
}

TEST_F(WebViewTest, FailsWhenTheServerNeverAnswers) {
    support::ApiPeer& peer = startPeer();
    peer.on("/slow", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.delaySeconds = -1;
        return reply;
    });
    view->loadRequest(QUrl(peer.url("slow")));
    // Once the server holds the request, the clock is stepped: after 14.9 s only start has
    // arrived, and by 15.1 s the load has failed. The view's time limit therefore lies between
    // those two values.
    ASSERT_TRUE(support::waitFor([&] { return !peer.requestsTo("/slow").empty(); }));
    advance(14.9);
    EXPECT_EQ(delegate.events, QStringList{"start"});
    advance(0.2);
    EXPECT_EQ(delegate.events, (QStringList{"start", "fail"}));
    EXPECT_FALSE(view->isLoading());
}

TEST_F(WebViewTest, PhoneNumbersGoToTheOpenerAndOtherSchemesAreNotFetched) {
    // A number that also reads as a network address reaches the opener as it was written.
    view->loadRequest(QStringLiteral("tel://4008001234"));
    EXPECT_EQ(opened, QStringList{"tel://4008001234"});
    EXPECT_EQ(kit::UrlOpener::phoneNumber(opened.first()), QStringLiteral("4008001234"));
    EXPECT_TRUE(delegate.events.isEmpty());

    // For each non-web address nothing reaches the delegate inside loadRequest itself; start and
    // fail arrive only when the clock is flushed. None of these addresses reaches the opener, so
    // opened keeps its single entry.
    for (const char* address :
         {"file:///etc/passwd", "iosamap://path?sid=1", "ftp://127.0.0.1/x"}) {
        delegate.events.clear();
        view->loadRequest(QString::fromLatin1(address));
        EXPECT_TRUE(delegate.events.isEmpty());
        clock->flush();
        EXPECT_EQ(delegate.events, (QStringList{"start", "fail"})) << address;
        EXPECT_FALSE(view->isLoading());
    }
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(view->pageText().isEmpty());
}

TEST(UrlOpenerTest, CanOpenWebPagesAndPhoneNumbersOnly) {
    struct Case {
        const char* url;
        bool can;
    } cases[] = {{"http://example.com/a", true},       {"https://example.com", true},
                 {"tel://13800000000", true},          {"tel://", false},
                 {"iosamap://navi?sid=BGVIS1", false}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},       {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(kit::UrlOpener::canOpenURL(QString::fromLatin1(c.url)), c.can) << c.url;
    EXPECT_FALSE(kit::UrlOpener::openURL(QStringLiteral("iosamap://navi")));
}

TEST_F(WebViewTest, APhoneCallShowsANoticeInTheWindowForAWhile) {
    // With no handler set, openURL falls back to its own behaviour, which is to put a notice in
    // the shown window.
    kit::UrlOpener::setHandler({});
    kit::Window window;
    window.show();
    EXPECT_TRUE(kit::UrlOpener::openURL(QStringLiteral("tel://10086")));
    auto* notice = qobject_cast<QLabel*>(support::findByName(&window, "callNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(QStringLiteral("10086")));
    advance(kit::UrlOpener::kNoticeSeconds + 0.1);
    // Delivers pending deferred deletions, so an object scheduled with deleteLater is really gone
    // before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(support::findByName(&window, "callNotice"), nullptr);
}

} // namespace

namespace {

// A second load made while the first has had no answer replaces it: one finish for the second
// page, and the first's time limit, 20 s later, adds no fail.
TEST_F(WebViewTest, ALaterLoadReplacesOneNotYetAnswered) {
    support::ApiPeer& peer = startPeer();
    peer.on("/first", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.delaySeconds = -1;
        return reply;
    });
    peer.on("/second", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.body = "<p>second</p>";
        reply.contentType = "text/html";
        return reply;
    });
    view->loadRequest(QUrl(peer.url("first")));
    clock->flush();
    ASSERT_TRUE(support::waitFor([&] { return !peer.requestsTo("/first").empty(); }));
    view->loadRequest(QUrl(peer.url("second")));
    ASSERT_TRUE(support::waitFor([&] { return delegate.ended(); }));
    advance(20); // the first load's time limit passes unheard
    EXPECT_EQ(delegate.events, (QStringList{"start", "start", "finish"}));
    EXPECT_EQ(view->pageText(), QStringLiteral("second"));
}

// Encodes a solid image of the given size and colour as PNG bytes in memory; the colour defaults
// to blue.
QByteArray png(QSize size, QColor colour = Qt::blue) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void serve(support::ApiPeer& peer, const QString& path, const QByteArray& body,
           const QByteArray& type) {
    // body and type are captured by value because the handler is called after this function has
    // returned.
    peer.on(path, [body, type](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.body = body;
        reply.contentType = type;
        return reply;
    });
}

// The picture the view has given the page under the name; nothing while it shows the mark of a
// missing one.
QVariant picture(kit::WebView& view, const QString& name) {
    // Looks the picture up under the name exactly as the page's src gives it, and treats the
    // view's missing-picture image as no picture.
    const QVariant shown = view.document()->resource(QTextDocument::ImageResource, QUrl(name));
    if (qvariant_cast<QImage>(shown) == kit::WebView::missingPicture())
        return {};
    return shown;
}

// The page shown at the phone's width once its picture wide.png, 750 x 394, has come.
void showWithAWidePicture(kit::WebView& view, support::ApiPeer& peer, const QByteArray& page) {
    serve(peer, "/news/page.html", page, "text/html");
    serve(peer, "/news/wide.png", png(QSize(750, 394)), "image/png");
    view.resize(375, 600);
    view.show();
    view.loadRequest(QUrl(peer.url("news/page.html")));
    // Waits until the picture is stored, then until no fetch is outstanding, so the layout checks
    // see the final state.
    ASSERT_TRUE(support::waitFor([&] { return picture(view, "wide.png").isValid(); }));
    support::waitForNetworkIdle();
}

// The block of the document's last picture and the format it is laid out with; both invalid
// when it has none.
struct LaidOutPicture {
    QTextBlock block;
    QTextImageFormat format;
};
// Walks every fragment of every block, overwriting last on each image format, so the one found
// last in document order wins.
LaidOutPicture lastPicture(const QTextDocument& document) {
    LaidOutPicture last;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                last = {block, it.fragment().charFormat().toImageFormat()};
    return last;
}

// Of four pictures, "pic.png" resolves against the page's folder to /news/pic.png and
// "/missing.png" against the server root. The file and ftp addresses must never be requested.
TEST_F(WebViewTest, APagesPicturesAreFetchedFromTheWebOnly) {
    support::ApiPeer& peer = startPeer();
    const QString page = "<p>新闻</p><img src=\"pic.png\"><img src=\"/missing.png\">"
                         "<img src=\"file:///etc/hostname\"><img src=\"ftp://127.0.0.1/x.png\">";
    serve(peer, "/news/page.html", page.toUtf8(), "text/html; charset=utf-8");
    serve(peer, "/news/pic.png", png(QSize(40, 300)), "image/png");
    view->resize(320, 480);
    view->show();
    view->loadRequest(QUrl(peer.url("news/page.html")));
    ASSERT_TRUE(support::waitFor([&] { return delegate.ended(); }));
    ASSERT_TRUE(support::waitFor([&] { return picture(*view, "pic.png").isValid(); }));
    ASSERT_TRUE(support::waitFor([&] { return !peer.requestsTo("/missing.png").empty(); }));
    support::waitForNetworkIdle();

    // The picture takes its place in the page: the page is laid out again around it.
    EXPECT_EQ(qvariant_cast<QImage>(picture(*view, "pic.png")).size(), QSize(40, 300));
    // The document is at least as tall as the 300 px picture, which shows the page was laid out
    // again once the picture arrived.
    EXPECT_GE(view->document()->size().height(), 300);
    // The missing one is left as it was, and the page with it.
    EXPECT_FALSE(picture(*view, "/missing.png").isValid());
    EXPECT_EQ(view->pageText().trimmed().left(2), QStringLiteral("新闻"));
    EXPECT_EQ(delegate.events, (QStringList{"start", "finish"}));
    // Addresses other than the web's are never asked for.
    EXPECT_FALSE(picture(*view, "file:///etc/hostname").isValid());
    QStringList asked;
    for (const auto& request : peer.requests())
        asked << request.path;
    // Sorted because the order in which pictures are fetched is not fixed.
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"/missing.png", "/news/page.html", "/news/pic.png"}));
}

TEST_F(WebViewTest, APictureWiderThanThePageShrinksToItsWidth) {
    ASSERT_NO_FATAL_FAILURE(showWithAWidePicture(
        *view, startPeer(), QByteArray("<p><img src=\"wide.png\" width=\"100%\"></p><p>正文</p>")));
    // The page is laid out around the picture at the page's width, proportions kept: nothing
    // sticks out sideways, and the text comes below the picture.
    QTextDocument* document = view->document();
    // The width available to a picture is the text width less the margin on each side. For
    // example, with a text width of 375 and a margin of 4, room is 367 and the expected height is
    // 394 × 367 / 750 ≈ 192.8.
    const qreal room = document->textWidth() - 2 * document->documentMargin();
    const QTextImageFormat format = lastPicture(*document).format;
    ASSERT_TRUE(format.isValid());
    EXPECT_LE(format.width(), room);
    // The picture fills the width to within 20 px rather than merely fitting inside it.
    EXPECT_GT(format.width(), room - 20);
    EXPECT_NEAR(format.height(), 394.0 * format.width() / 750, 1);
    EXPECT_LE(document->size().width(), document->textWidth() + 1);
    EXPECT_GE(document->size().height(), format.height());
}

// A browser spaces the lines of a text, not a picture: a page's line height leaves no gap of half
// a picture under it.
TEST_F(WebViewTest, APicturesLineIsAsTallAsThePictureWhateverThePagesLineHeight) {
    ASSERT_NO_FATAL_FAILURE(showWithAWidePicture(
        *view, startPeer(),
        QByteArray("<html><head><style>body{line-height:1.6}</style></head><body>"
                   "<p><img src=\"wide.png\" width=\"100%\"></p><p>正文</p>"
                   "<p>第二段</p></body></html>")));
    QTextDocument* document = view->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const auto [pictureBlock, format] = lastPicture(*document);
    ASSERT_TRUE(pictureBlock.isValid());
    // Below the picture: the two paragraphs' margins and no more.
    const QTextBlock text = pictureBlock.next();
    ASSERT_EQ(text.text(), QStringLiteral("正文"));
    const qreal pictureBottom = layout->blockBoundingRect(pictureBlock).top() + format.height();
    EXPECT_LE(layout->blockBoundingRect(text).top() - pictureBottom, 2 * 12 + 8);
    // The text keeps the page's line spacing.
    EXPECT_EQ(text.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // The page's CSS line-height of 1.6 shows up on the text block as a proportional height of
    // 160.
    EXPECT_EQ(text.blockFormat().lineHeight(), 160);
}

// Checks the three limits: a body 1024 bytes over kMaxImageBytes, a picture one pixel wider than
// kMaxImageSide, and kMaxImages + 10 further pictures. The two oversized ones are requested but
// never shown.
TEST_F(WebViewTest, APageCannotMakeTheViewHoldTooManyOrTooBigPictures) {
    support::ApiPeer& peer = startPeer();
    serve(peer, "/huge-file.png", QByteArray(kit::WebView::kMaxImageBytes + 1024, 'x'),
          "image/png");
    serve(peer, "/huge-picture.png", png(QSize(kit::WebView::kMaxImageSide + 1, 2)), "image/png");
    serve(peer, "/small.png", png(QSize(4, 4)), "image/png");
    QString page = "<img src=\"/huge-file.png\"><img src=\"/huge-picture.png\">"
                   "<img src=\"/small.png\">";
    for (int i = 0; i < kit::WebView::kMaxImages + 10; ++i)
        page += QStringLiteral("<img src=\"/many/%1.png\">").arg(i);
    serve(peer, "/page.html", page.toUtf8(), "text/html");
    view->loadRequest(QUrl(peer.url("page.html")));
    ASSERT_TRUE(support::waitFor([&] { return picture(*view, "/small.png").isValid(); }));
    ASSERT_TRUE(support::waitFor([&] {
        return !peer.requestsTo("/huge-file.png").empty() &&
               !peer.requestsTo("/huge-picture.png").empty();
    }));
    support::waitForNetworkIdle();
    EXPECT_FALSE(picture(*view, "/huge-file.png").isValid());
    EXPECT_FALSE(picture(*view, "/huge-picture.png").isValid());
    // Three named first, then the rest up to the limit.
    EXPECT_EQ(peer.requests().size(), size_t(1 + kit::WebView::kMaxImages));
}

// The first page finishes without waiting for its unanswered picture, and loading the second page
// drops that fetch. Its time limit passing 20 s later neither adds an event nor changes the text.
TEST_F(WebViewTest, ANewPageDropsTheLastPagesPictures) {
    support::ApiPeer& peer = startPeer();
    peer.on("/slow.png", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.delaySeconds = -1;
        return reply;
    });
    serve(peer, "/one.html", "<img src=\"/slow.png\">", "text/html");
    serve(peer, "/two.html", "<p>two</p>", "text/html");
    view->loadRequest(QUrl(peer.url("one.html")));
    ASSERT_TRUE(support::waitFor([&] { return !peer.requestsTo("/slow.png").empty(); }));
    view->loadRequest(QUrl(peer.url("two.html")));
    ASSERT_TRUE(support::waitFor([&] { return view->pageText() == "two"; }));
    advance(20); // the dropped picture's time limit passes without effect
    EXPECT_EQ(delegate.events, (QStringList{"start", "finish", "start", "finish"}));
    EXPECT_EQ(view->pageText(), "two");
}

// Scrolls the first page down by 10, taps its link and expects the linked page to be fetched once
// and shown with the offset back at zero.
TEST_F(WebViewTest, ATappedLinkLoadsItsPageFromTheTop) {
    support::ApiPeer& peer = startPeer();
    QString body;
    for (int i = 0; i < 40; ++i)
        body += QStringLiteral("<p>正文%1</p>").arg(i);
    serve(peer, "/news/one.html",
          (QStringLiteral("<p>开头</p><p><a href=\"two.html\">下一页</a></p>") + body).toUtf8(),
          "text/html; charset=utf-8");
    serve(peer, "/news/two.html", (QStringLiteral("<p>第二页</p>") + body).toUtf8(),
          "text/html; charset=utf-8");
    kit::Window window(QSize(320, 480));
    auto* shown = new kit::WebView;
    window.setContent(shown);
    window.show();
    RecordingDelegate events;
    shown->setDelegate(&events);
    shown->loadRequest(QUrl(peer.url("news/one.html")));
    ASSERT_TRUE(support::waitFor([&] { return events.ended(); }));

    kit::PageView* page = shown->page();
    page->setContentOffset(QPointF(0, 10));
    // The second block holds the link's paragraph, after the heading paragraph.
    const QTextBlock linkBlock = page->document()->begin().next();
    ASSERT_EQ(linkBlock.text(), QStringLiteral("下一页"));
    const QRectF linkRect = page->document()->documentLayout()->blockBoundingRect(linkBlock);
    // The tap goes 20 px in from the block's left edge at its vertical centre, mapped from the
    // page's content view into window coordinates.
    const QPoint link = page->contentView()->mapTo(
        &window, QPointF(linkRect.left() + 20, linkRect.center().y()).toPoint());
    support::Finger(&window).tap(link);
    ASSERT_TRUE(support::waitFor([&] { return shown->pageText().startsWith("第二页"); }));
    EXPECT_EQ(peer.requestsTo("/news/two.html").size(), 1u);
    EXPECT_EQ(page->contentOffset(), QPointF(0, 0));
    // events is destroyed before window, which holds the view, so the view must stop calling it
    // first.
    shown->setDelegate(nullptr);
}

// A page names files of this machine in every way rich text takes a picture or a style sheet: as a
// path, a file address, a name relative to the working folder, a background, a linked or imported
// style sheet. The page shows, its web picture arrives, and not one of the files is opened.
TEST_F(WebViewTest, APageCannotReadTheFilesOfThisMachine) {
    // The working folder is switched to a temporary folder so that "relative.png" would resolve to
    // a file there. Nine files are watched while the page loads, and none may be opened.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QStringList files;
    for (const char* name : {"path.png", "address.png", "relative.png", "body.png", "table.png",
                             "cell.png", "styled.png", "linked.css", "imported.css"}) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        // Every local picture is magenta and every style sheet turns paragraphs magenta, so any
        // local file that was used would leave magenta on screen.
        file.write(QByteArray(name).endsWith(".css") ? QByteArray("p { color: #ff00ff; }")
                                                     : png(QSize(24, 24), Qt::magenta));
        files << file.fileName();
    }
    const QString at = folder.path() + '/';
    const QString page = "<html><head><link rel=\"stylesheet\" href=\"file://" + at +
                         "linked.css\">"
                         "<style>@import url(\"" +
                         at +
                         "imported.css\");</style></head>"
                         "<body background=\"" +
                         at +
                         "body.png\"><p>正文</p>"
                         "<img src=\"" +
                         at + "path.png\"><img src=\"file://" + at +
                         "address.png\">"
                         "<img src=\"relative.png\"><img src=\"web.png\">"
                         "<table background=\"" +
                         at + "table.png\"><tr><td background=\"" + at +
                         "cell.png\">"
                         "格</td></tr></table><p style=\"background-image: url(" +
                         at +
                         "styled.png)\">段</p>"
                         "</body></html>";
    support::ApiPeer& peer = startPeer();
    serve(peer, "/news/page.html", page.toUtf8(), "text/html; charset=utf-8");
    serve(peer, "/news/web.png", png(QSize(20, 20)), "image/png");
    support::FileOpenWatch watch(files);

    view->resize(320, 480);
    view->show();
    view->loadRequest(QUrl(peer.url("news/page.html")));
    ASSERT_TRUE(support::waitFor([&] { return picture(*view, "web.png").isValid(); }));
    support::waitForNetworkIdle();
    const QImage shown = support::grabShown(view.get());
    // Restores the working folder once the shown image is grabbed.
    QDir::setCurrent(saved);

    EXPECT_EQ(view->pageText().left(2), QStringLiteral("正文"));
    // web.png is made with the png helper's default blue, so blue pixels show the web picture was
    // drawn.
    EXPECT_GT(support::countColor(shown, Qt::blue), 0); // the web picture
    EXPECT_EQ(support::countColor(shown, Qt::magenta), 0);
    // Joined into a string so that a failure prints the paths that were opened.
    EXPECT_EQ(watch.opened().join(" ").toStdString(), "");
}

} // namespace
