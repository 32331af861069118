/*
 * Tests the merchant detail screen end to end against the fake peer. MerchantDetailTest points the
 * configured default picture at the peer and swaps kit::UrlOpener's handler for one that records
 * each address in dialled, so no call leaves the test. A test programs answers for mch/get and
 * mch/comment, then opens the screen with open or openAndLoad. It inspects the four rows (banner,
 * address card, description, comment preview) through row<Cell> and rowHeight, and reads shown
 * toasts and the photo browser. Handler and map factory are set through static setters, so
 * TearDown restores both before the base fixture ends.
 */
#include "DetailFixture.h"
#include "support/HeldAnswer.h"

#include "discovery/banners/AutoScroller.h"
#include "discovery/map/BussessMapViewController.h"
#include "discovery/merchant/BussessAllCommentViewController.h"
#include "discovery/merchant/BussessBannerTableViewCell.h"
#include "discovery/merchant/BussessCommentTableViewCell.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "discovery/merchant/BussessInfoTableViewCell.h"
#include "discovery/merchant/BussesscommentDetailTableViewCell.h"
#include "discovery/merchant/BussessinfoDetailTableViewCell.h"
#include "kit/drawing/View.h"
#include "kit/lists/PageControl.h"
#include "kit/network/UrlOpener.h"
#include "kit/network/WebView.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/PhotoBrowser.h"
#include "support/Finger.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/TextHelpers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <limits>

namespace {

class MerchantDetailTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        // The configuration is copied, changed and set back whole. The banner falls back to
        // defaultPictureUrl when a merchant has no usable photos.
        QJsonObject config = kit::Application::configuration();
        config.insert("defaultPictureUrl", peer->url("pics/default.png"));
        kit::Application::setConfiguration(config);
        // Returning true reports the address as opened. The list grows by one entry per open, so
        // two taps give two entries.
        kit::UrlOpener::setHandler([this](const QString& address) {
            dialled << address;
            return true;
        });
    }
    void TearDown() override {
        // Both setters are static and outlive the fixture. A test that replaced the map factory or
        // handler would otherwise leak it into the next test.
        kit::UrlOpener::setHandler({});
        BussessDetailViewController::setMapScreenFactory(
            &BussessMapViewController::screenForMerchant);
        DetailFixture::TearDown();
    }

    void replyDetail(const QJsonObject& data) {
        peer->replyEnvelope(QStringLiteral("mch/get"), data);
    }
    // Latitude is a string and longitude a number, so both JSON forms are read. The phone number
    // holds a dash and a space to exercise digit extraction. slidePic feeds the banner and morePic
    // the "more photos" button.
    static QJsonObject merchant() {
        return QJsonObject{{"code", "M1"},
                           {"name", "老店"},
                           {"address", "人民路1号"},
                           {"desc", "百年老店"},
                           {"phone", "028-8888 6666"},
                           {"latitude", "30.6574201234"},
                           {"longitude", 104.0658401234},
                           {"slidePic", QJsonArray{"pics/a.png", "pics/b.png"}},
                           {"morePic", QJsonArray{"pics/c.png", "pics/d.png"}}};
    }

    BussessDetailViewController* open() {
        // The model carries only code and name, so the screen can show the name and ask for
        // details before any answer arrives.
        auto model = HomeBannerModel::modelWithDic(QJsonObject{{"code", "M1"}, {"name", "老店"}});
        screen = new BussessDetailViewController();
        screen->setModel(model);
        return push(screen);
    }
    BussessDetailViewController* openAndLoad() {
        open();
        // EXPECT rather than ASSERT: a missing request is reported, yet the caller still gets the
        // screen.
        EXPECT_TRUE(waitForRequests("mch/get", 1));
        EXPECT_TRUE(waitForRequests("mch/comment", 1));
        return screen;
    }
    qreal rowHeight(int row) {
        return screen->tableView()->rectForRowAtIndexPath({0, row}).height();
    }
    template <class Cell> Cell* row(int row) {
        return qobject_cast<Cell*>(screen->tableView()->cellForRowAtIndexPath({0, row}));
    }
    // The clock is flushed first so alerts still pending appear. Only visible alerts count, and
    // their messages come back in the order findChildren yields them.
    QStringList toasts() {
        clock->flush();
        QStringList out;
        for (auto* alert : window->findChildren<kit::AlertView*>())
            if (alert->isVisible())
                out << alert->message();
        return out;
    }
    // Null while no photo browser is a child of the window.
    kit::PhotoBrowser* browser() { return window->findChild<kit::PhotoBrowser*>(); }

    BussessDetailViewController* screen = nullptr;
    QStringList dialled;
};

TEST_F(MerchantDetailTest, AsksForDetailAndThreeCommentsAndShowsEmptyRowsMeanwhile) {
    peer->on(QStringLiteral("mch/get"), [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        // A negative delay holds the request unanswered, so the rows keep their empty sizes for
        // the whole test.
        reply.delaySeconds = -1;
        return reply;
    });
    peer->on(QStringLiteral("mch/comment"), [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.delaySeconds = -1;
        return reply;
    });
    open();
    EXPECT_TRUE(shown().contains("老店"));
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);
    // The banner row is 0.632 of the window width: 375 × 0.632 = 237. Rows 1–3 have fixed heights
    // while no detail or comments exist.
    EXPECT_NEAR(rowHeight(0), 237, 0.01);
    EXPECT_EQ(rowHeight(1), 95);
    EXPECT_EQ(rowHeight(2), 128);
    EXPECT_EQ(rowHeight(3), 100);
    // Neither is answered: wait for them to be asked, not for their answers.
    ASSERT_TRUE(support::waitFor([&] {
        return !peer->requestsTo("mch/get").empty() && !peer->requestsTo("mch/comment").empty();
    }));
    const auto detail = peer->requestsTo("mch/get").front();
    // Details are fetched with GET by code. The preview asks by POST for page 1 of size 3, the
    // number of comments it shows.
    EXPECT_EQ(detail.method, "GET");
    EXPECT_EQ(detail.form.value("code"), "M1");
    const auto comments = peer->requestsTo("mch/comment").front();
    EXPECT_EQ(comments.method, "POST");
    EXPECT_EQ(comments.form.value("mchCode"), "M1");
    EXPECT_EQ(comments.form.value("pageNo"), "1");
    EXPECT_EQ(comments.form.value("pageSize"), "3");

    // Nothing is known yet: every button answers without opening anything.
    row<BussessInfoTableViewCell>(1)->call_btn();
    row<BussessInfoTableViewCell>(1)->check_address_btn();
    row<BussessinfoDetailTableViewCell>(2)->checkMoreImage_btn();
    row<BussessCommentTableViewCell>(3)->checkmoreComment();
    EXPECT_EQ(toasts(), (QStringList{"这个商家没有留下联系电话", "该商户暂时没有位置信息",
                                     "暂时没有更多图片"}));
    EXPECT_TRUE(dialled.isEmpty());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(MerchantDetailTest, AnswersAfterTheScreenIsGoneChangeNothing) {
    // HeldAnswer keeps each request waiting until release, so the answers can arrive after the
    // screen is destroyed.
    HeldAnswer answers;
    support::ApiPeer::Reply reply;
    // A well-formed envelope with code "0", so the handlers would really try to use the data.
    reply.body = R"({"code":"0","data":{"code":"M1","data":[]}})";
    for (const char* path : {"mch/get", "mch/comment"})
        peer->on(QString::fromLatin1(path), answers.handler(reply));
    QPointer<BussessDetailViewController> opened = open();
    ASSERT_TRUE(support::waitFor([&] {
        return !peer->requestsTo("mch/get").empty() && !peer->requestsTo("mch/comment").empty();
    }));
    navigation->popViewControllerAnimated(false);
    // Advancing 0.4 s lets the pop finish; the posted deferred deletes then actually destroy the
    // screen, which the QPointer confirms by turning null.
    advance(0.4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(opened);
    // The answers would reach a deleted screen; the sanitizer build catches any that do.
    answers.release();
    support::waitForNetworkIdle();
    EXPECT_FALSE(shown().contains("正在加载..."));
}

TEST_F(MerchantDetailTest, AnswersFillTheRows) {
    replyDetail(merchant());
    // The second comment is 200 characters long, which is what makes row 3 grow to 310.
    replyComments(QJsonArray{comment(1), comment(2, QString(200, u'长')), comment(3)});
    openAndLoad();
    ASSERT_TRUE(screen->dataModel());
    EXPECT_EQ(screen->commentArray()->size(), 3);
    EXPECT_EQ(rowHeight(3), 310);
    // The description row is cellHeight of the text plus 128. cellHeight measures at width 375 −
    // 50 = 325 in a 13 px font, as the next check recomputes with ui::boundingRectWithSize.
    const qreal text = BussessDetailViewController::cellHeight("百年老店", 375);
    EXPECT_EQ(rowHeight(2), text + 128);
    QFont font;
    font.setPixelSize(13);
    EXPECT_DOUBLE_EQ(text, ui::boundingRectWithSize(
                               "百年老店", QSizeF(325, std::numeric_limits<qreal>::max()), font)
                               .height());
    const QStringList texts = shown();
    for (const char* expected : {"老店", "人民路1号", "百年老店", "用户1", "用户3"})
        EXPECT_TRUE(texts.contains(expected)) << expected;
    auto* banner = row<BussessBannerTableViewCell>(0);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->swipeView->numberOfItems(), 2);
    EXPECT_EQ(banner->page_view->numberOfPages(), 2);
    EXPECT_FALSE(banner->page_view->isHidden());
    // The shared AutoScroller is rebound to this banner's swipe view and its count of two photos.
    EXPECT_EQ(AutoScroller::shareAutoScroller()->swipeView(), banner->swipeView);
    EXPECT_EQ(AutoScroller::shareAutoScroller()->dataSouceCount(), 2);
}

TEST_F(MerchantDetailTest, TheRowsDrawTheirPanelsDotsButtonsAndTwoCommentLines) {
    replyDetail(merchant());
    replyComments(QJsonArray{comment(1), comment(2, QString(200, u'长')), comment(3)});
    openAndLoad();

    // Two photos: two dots, the one in view in the accent, 16 points from centre to centre.
    auto* banner = row<BussessBannerTableViewCell>(0);
    ASSERT_TRUE(banner);
    const QImage photos = support::grabShown(banner);
    // Each colour is matched within a tolerance of 12. Exactly one patch per colour means one
    // accent dot for the current page and one indicator dot for the other.
    const QList<QRect> current = support::patchesOf(photos, ui::accentColor(), 12);
    const QList<QRect> other = support::patchesOf(photos, ui::pageIndicatorColor(), 12);
    ASSERT_EQ(current.size(), 1);
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other[0].center().x() - current[0].center().x(), 16);
    EXPECT_EQ(other[0].center().y(), current[0].center().y());

    // White rounded panels on the screen's background.
    auto* info = row<BussessInfoTableViewCell>(1);
    ASSERT_TRUE(info);
    const QImage address = support::grabShown(info);
    // At x = 4 the screen background shows and at x = 14 the white panel does, so the panel starts
    // between them. At (10, 5) the background shows again because the corner is rounded.
    EXPECT_TRUE(support::sameColor(support::colorAt(address, QPoint(4, address.height() / 2)),
                                   ui::screenBackgroundColor(), 1));
    EXPECT_TRUE(support::sameColor(support::colorAt(address, QPoint(14, address.height() / 2)),
                                   Qt::white, 1));
    EXPECT_TRUE(support::sameColor(support::colorAt(address, QPoint(10, 5)),
                                   ui::screenBackgroundColor(), 1)); // the rounded corner
    // The map and call buttons: accent outlines and captions on the panel, no grey face.
    for (QPushButton* button : {info->mapButton, info->callButton}) {
        const QImage shot = support::grabShown(button);
        // More than 20 accent pixels stand for the outline and caption. White at the centre top, 3
        // px down, shows the face is not filled grey.
        EXPECT_GT(support::countColor(shot, ui::accentColor(), 12), 20);
        EXPECT_TRUE(
            support::sameColor(support::colorAt(shot, QPoint(shot.width() / 2, 3)), Qt::white, 1));
    }
    auto* description = row<BussessinfoDetailTableViewCell>(2);
    ASSERT_TRUE(description);
    const QImage about = support::grabShown(description);
    EXPECT_TRUE(
        support::sameColor(support::colorAt(about, QPoint(4, 20)), ui::screenBackgroundColor(), 1));

    // The long comment shows two whole lines.
    screen->tableView()->scrollToRowAtIndexPath({0, 3}, kit::TableView::ScrollPosition::Bottom,
                                                false);
    auto* preview = row<BussessCommentTableViewCell>(3);
    ASSERT_TRUE(preview);
    auto* second = qobject_cast<BussesscommentDetailTableViewCell*>(
        preview->tableView->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(second);
    const QList<QRect> lines =
        support::inkBands(support::grabShown(second->detail_label), Qt::white);
    ASSERT_EQ(lines.size(), 2);
    // The second line must be nearly as tall as the first, within 2 px, so it is not clipped at
    // the bottom.
    EXPECT_GE(lines[1].height(), lines[0].height() - 2);
    // The rows are measured in the fonts their texts are drawn in.
    EXPECT_EQ(second->detail_label->font().pixelSize(),
              BussesscommentDetailTableViewCell::kTextSize);
    EXPECT_EQ(description->introduce_label->font().pixelSize(),
              BussessinfoDetailTableViewCell::kTextSize);
}

// A page taller than the window moves under a finger wherever the drag starts; what the finger
// first touched opens nothing. A tap on each still opens what it opens.
TEST_F(MerchantDetailTest, ADragStartingOnAnyRowMovesThePageAndATapStillOpens) {
    replyDetail(merchant());
    replyComments(comments(1, 3));
    openAndLoad();
    kit::TableView* page = screen->tableView();
    // At least 100 points of scroll room are needed, or the drags below could not show any
    // movement.
    ASSERT_GT(page->maximumContentOffset().y(), 100);
    auto* preview = row<BussessCommentTableViewCell>(3);
    ASSERT_TRUE(preview);
    support::Finger finger(window.get());
    const qreal end = page->maximumContentOffset().y();
    // The comments lie below the fold: the page is dragged back up from its end there.
    const struct {
        const char* name;
        std::function<QWidget*()> on;
        qreal startAt;
        int by;
    } cases[] = {
        {"banner", [&] { return row<BussessBannerTableViewCell>(0)->swipeView; }, 0, -100},
        {"address card", [&] { return row<BussessInfoTableViewCell>(1); }, 0, -100},
        {"more photos button",
         [&] { return row<BussessinfoDetailTableViewCell>(2)->moreImageButton; }, 0, -100},
        {"comment preview", [&] { return preview->tableView; }, end, 100},
        {"all comments button", [&] { return preview->allCommentButton; }, end, 100},
    };
    for (const auto& c : cases) {
        page->setContentOffset(QPointF(0, c.startAt));
        advance(1);
        const QPoint from = support::centreInWindow(c.on());
        finger.drag(from, from + QPoint(0, c.by));
        advance(1);
        // An upward drag raises the content offset and a downward one lowers it.
        if (c.by < 0)
            EXPECT_GT(page->contentOffset().y(), c.startAt) << c.name;
        else
            EXPECT_LT(page->contentOffset().y(), c.startAt) << c.name;
        EXPECT_EQ(navigation->topViewController(), screen) << c.name;
        EXPECT_FALSE(browser()) << c.name;
        // The inner comment table must neither scroll nor select a row, so the drag went to the
        // page alone.
        EXPECT_EQ(preview->tableView->contentOffset(), QPointF(0, 0)) << c.name;
        EXPECT_FALSE(preview->tableView->indexPathForSelectedRow().isValid()) << c.name;
    }

    page->setContentOffset(QPointF(0, 0));
    advance(1);
    finger.tap(support::centreInWindow(row<BussessBannerTableViewCell>(0)->swipeView));
    // 0.4 s covers the browser's present animation.
    advance(0.4);
    ASSERT_TRUE(browser());
    // A tap on the picture closes the browser.
    finger.tap(support::centreInWindow(browser()));
    advance(1);
    // The closed browser is only deleted once deferred deletes run; until then findChild would
    // still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(browser());
    finger.tap(support::centreInWindow(row<BussessinfoDetailTableViewCell>(2)->moreImageButton));
    advance(0.4);
    ASSERT_TRUE(browser());
    // The button opens the morePic photos, not the banner's.
    EXPECT_EQ(browser()->addresses(), (QStringList{"pics/c.png", "pics/d.png"}));
}

TEST_F(MerchantDetailTest, EmptyDescriptionShowsAndIsMeasuredAsTheMysteryText) {
    QJsonObject data = merchant();
    // An empty description is replaced by the fixed text below, both on screen and when the row is
    // measured.
    data.insert("desc", "");
    replyDetail(data);
    replyComments({});
    openAndLoad();
    const QString mystery = "这家商家很神秘，什么也没有留下，要不要去探索一下？";
    EXPECT_TRUE(shown().contains(mystery));
    EXPECT_EQ(rowHeight(2), BussessDetailViewController::cellHeight(mystery, 375) + 128);
    // cellHeight substitutes the same text for an empty string, so an empty description measures
    // exactly like the fallback text.
    EXPECT_EQ(BussessDetailViewController::cellHeight("", 375),
              BussessDetailViewController::cellHeight(mystery, 375));
    EXPECT_EQ(rowHeight(3), 100);
}

TEST_F(MerchantDetailTest, MerchantWithoutPhotosShowsTheDefaultPictureAndOpensIt) {
    // Three unusable slidePic forms are tried: missing, a plain string and an empty array. Each
    // must give one default-picture item with the dots hidden.
    for (const QJsonValue& slides : {QJsonValue(), QJsonValue("x.png"), QJsonValue(QJsonArray())}) {
        QJsonObject data = merchant();
        if (slides.isUndefined())
            data.remove("slidePic");
        else
            data.insert("slidePic", slides);
        replyDetail(data);
        replyComments({});
        // Clearing recorded requests makes openAndLoad's count of one refer to this round only.
        peer->clearRequests();
        openAndLoad();
        auto* banner = row<BussessBannerTableViewCell>(0);
        ASSERT_TRUE(banner);
        EXPECT_TRUE(banner->page_view->isHidden());
        ASSERT_EQ(banner->swipeView->numberOfItems(), 1);
        support::tap(banner->swipeView);
        advance(0.4);
        ASSERT_TRUE(browser());
        EXPECT_EQ(browser()->addresses(), QStringList{peer->url("pics/default.png")});
        // Dismissing and popping return the stack to its start for the next round.
        browser()->dismissViewControllerAnimated(false);
        clock->flush();
        navigation->popViewControllerAnimated(false);
        clock->flush();
    }
}

TEST_F(MerchantDetailTest, PhotoCoversTheWholeItemWhateverItsShape) {
    // A wide and a tall photo: scaled to fit, each would leave bands of the page showing.
    const auto png = [](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    for (const QSize size : {QSize(800, 100), QSize(60, 900)}) {
        const QByteArray bytes = png(size);
        // Each round serves a new image at the same path. The wide 800×100 and tall 60×900 shapes
        // each leave bands if scaled to fit.
        peer->on("/pics/photo.png", [bytes](const support::ApiPeer::Request&) {
            support::ApiPeer::Reply reply;
            reply.body = bytes;
            reply.contentType = "image/png";
            return reply;
        });
        QJsonObject data = merchant();
        data.insert("slidePic", QJsonArray{peer->url("pics/photo.png")});
        replyDetail(data);
        replyComments({});
        peer->clearRequests();
        openAndLoad();
        auto* banner = row<BussessBannerTableViewCell>(0);
        ASSERT_TRUE(banner);
        QWidget* item = banner->swipeView->itemViewAtIndex(0);
        ASSERT_TRUE(item);
        auto* image =
            qobject_cast<QLabel*>(kit::viewWithTag(item, BussessBannerTableViewCell::kImageTag));
        ASSERT_TRUE(image);
        const auto shownRed = [&] {
            const QPixmap pixmap = image->pixmap();
            return !pixmap.isNull() && pixmap.toImage().pixelColor(0, 0) == QColor(Qt::red);
        };
        // The pixmap loads asynchronously, so the test waits until it exists and its top-left
        // pixel is red.
        ASSERT_TRUE(support::waitFor(shownRed)) << size.width() << "x" << size.height();
        EXPECT_EQ(image->geometry(), item->rect());
        EXPECT_EQ(item->size(), banner->swipeView->size());
        const QImage picture = image->pixmap().toImage();
        EXPECT_EQ(picture.size(), item->size());
        // Corners and edge midpoints all red means the picture covers the item with no page
        // showing at any side.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(picture.width() - 1, picture.height() - 1),
              QPoint(picture.width() / 2, 0), QPoint(0, picture.height() / 2)})
            EXPECT_EQ(picture.pixelColor(corner), QColor(Qt::red));
        // A new size cuts the picture again.
        item->resize(item->width() + 40, item->height() + 10);
        // After the item grows by 40×10, the pixmap is cut again to the new size.
        EXPECT_EQ(image->pixmap().size(), item->size());
        navigation->popViewControllerAnimated(false);
        clock->flush();
    }
}

TEST_F(MerchantDetailTest, TappedPhotoOpensTheBrowserThere) {
    replyDetail(merchant());
    replyComments({});
    openAndLoad();
    auto* banner = row<BussessBannerTableViewCell>(0);
    // Scrolling to the second photo moves the page control to page 1, and the browser then opens
    // at index 1 over the detail screen.
    banner->swipeView->scrollToItemAtIndex(1, 0);
    clock->flush();
    EXPECT_EQ(banner->page_view->currentPage(), 1);
    support::tap(banner->swipeView);
    advance(0.4);
    ASSERT_TRUE(browser());
    EXPECT_EQ(browser()->addresses(), (QStringList{"pics/a.png", "pics/b.png"}));
    EXPECT_EQ(browser()->currentIndex(), 1);
    EXPECT_EQ(screen->presentedViewController(), browser());
}

TEST_F(MerchantDetailTest, MorePhotosOpenFromTheFirst) {
    replyDetail(merchant());
    replyComments({});
    openAndLoad();
    support::tap(row<BussessinfoDetailTableViewCell>(2)->moreImageButton);
    advance(0.4);
    ASSERT_TRUE(browser());
    EXPECT_EQ(browser()->addresses(), (QStringList{"pics/c.png", "pics/d.png"}));
    // The more-photos browser starts at the first photo, index 0.
    EXPECT_EQ(browser()->currentIndex(), 0);
}

TEST_F(MerchantDetailTest, MapRefusedWhenACoordinateReadsZero) {
    int made = 0;
    double lat = 0, lon = 0;
    // The factory is replaced to count calls and capture the coordinates and model instead of
    // building a real map. TearDown restores it.
    BussessDetailViewController::setMapScreenFactory(
        [&](double latitude, double longitude, std::shared_ptr<BussessDetailModel> model) {
            ++made;
            lat = latitude;
            lon = longitude;
            EXPECT_EQ(model->name, "老店");
            return new ScreenProbe("Map", &log);
        });
    // "0", a non-number and a missing latitude each must give exactly one location toast and build
    // no map.
    for (const QJsonValue& latitude : {QJsonValue("0"), QJsonValue("abc"), QJsonValue()}) {
        QJsonObject data = merchant();
        data.insert("latitude", latitude);
        replyDetail(data);
        replyComments({});
        peer->clearRequests();
        openAndLoad();
        support::tap(row<BussessInfoTableViewCell>(1)->mapButton);
        EXPECT_EQ(toasts().count("该商户暂时没有位置信息"), 1);
        advance(2);
        navigation->popViewControllerAnimated(false);
        clock->flush();
    }
    EXPECT_EQ(made, 0);

    replyDetail(merchant());
    openAndLoad();
    support::tap(row<BussessInfoTableViewCell>(1)->mapButton);
    advance(0.4);
    EXPECT_EQ(made, 1);
    // The string latitude is parsed to its full precision. The numeric longitude is taken as it
    // is.
    EXPECT_DOUBLE_EQ(lat, 30.6574201234);
    EXPECT_DOUBLE_EQ(lon, 104.0658401234);
    EXPECT_EQ(navigation->topViewController()->objectName(), "Map");
}

TEST_F(MerchantDetailTest, CallsAnyNumberByItsDigitsAlone) {
    struct Case {
        QJsonValue phone;
        QString dialled; // empty: refused with the toast
    };
    const Case cases[] = {
        {QJsonValue("028-8888 6666"), "tel://02888886666"},
        {QJsonValue("028-1234 转 5"), "tel://0281234,5"},
        {QJsonValue("(028)8618-0409"), "tel://02886180409"},
        {QJsonValue("+86 138 0000 0000"), "tel://+8613800000000"},
        {QJsonValue("4008001234,23"), "tel://4008001234,23"},
        {QJsonValue(13800000000LL), "tel://13800000000"},
        {QJsonValue("10086?body=x"), "tel://10086"},
        {QJsonValue("10086;ext=9/../x"), "tel://100869"},
        {QJsonValue(), ""},
        {QJsonValue(""), ""},
        {QJsonValue("--"), ""},
        {QJsonValue("暂无"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone.toVariant().toString().toStdString());
        QJsonObject data = merchant();
        data.insert("phone", c.phone);
        replyDetail(data);
        replyComments({});
        peer->clearRequests();
        dialled.clear();
        openAndLoad();
        auto* info = row<BussessInfoTableViewCell>(1);
        // Tapping twice checks that each tap dials or toasts again rather than once only.
        support::tap(info->callButton);
        support::tap(info->callButton);
        clock->flush();
        if (c.dialled.isEmpty()) {
            EXPECT_TRUE(dialled.isEmpty());
            EXPECT_EQ(toasts().count("这个商家没有留下联系电话"), 2);
            // A refused number must not create the calling web view.
            EXPECT_FALSE(kit::viewWithTag(screen, BussessInfoTableViewCell::kCallWebViewTag));
        } else {
            EXPECT_EQ(dialled, (QStringList{c.dialled, c.dialled}));
            // One page view of its own, made at the first call and used again.
            EXPECT_EQ(screen->findChildren<kit::WebView*>().size(), 1);
            EXPECT_TRUE(qobject_cast<kit::WebView*>(
                kit::viewWithTag(screen, BussessInfoTableViewCell::kCallWebViewTag)));
        }
        advance(2);
        navigation->popViewControllerAnimated(false);
        clock->flush();
    }
}

TEST_F(MerchantDetailTest, TheCallNoticeShowsTheMerchantsOwnNumber) {
    // With the recording handler cleared, the notice is checked on its own.
    kit::UrlOpener::setHandler({});
    QJsonObject data = merchant();
    data.insert("phone", "028-1234 转 5");
    replyDetail(data);
    replyComments({});
    openAndLoad();
    support::tap(row<BussessInfoTableViewCell>(1)->callButton);
    clock->flush();
    // The notice shows the number as the merchant wrote it, 转 included, not the digits dialled.
    EXPECT_TRUE(shown().contains("拨打 028-1234 转 5"));
    advance(3);
}

TEST_F(MerchantDetailTest, AllCommentsButtonOpensTheMerchantsComments) {
    replyDetail(merchant());
    replyComments(comments(1, 3));
    openAndLoad();
    support::tap(row<BussessCommentTableViewCell>(3)->allCommentButton);
    advance(0.4);
    auto* all = qobject_cast<BussessAllCommentViewController*>(navigation->topViewController());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->code(), "M1");
    // The second comment request belongs to the all-comments screen. It uses GET with pages of 10,
    // unlike the preview's POST of 3.
    ASSERT_TRUE(waitForRequests("mch/comment", 2));
    const auto request = peer->requestsTo("mch/comment").back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.form.value("pageSize"), "10");
    EXPECT_EQ(all->dataSouceArray().size(), 3);
}

TEST_F(MerchantDetailTest, FailedOrRefusedAnswersLeaveTheRowsEmpty) {
    // The detail is refused by code "1" and the comments fail with HTTP 500.
    peer->replyJson(QStringLiteral("mch/get"), QJsonObject{{"code", "1"}, {"message", "无"}});
    peer->on(QStringLiteral("mch/comment"), [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.status = 500;
        return reply;
    });
    openAndLoad();
    EXPECT_FALSE(screen->dataModel());
    EXPECT_TRUE(screen->commentArray()->isEmpty());
    // Neither answer fills anything, so the description and comment rows keep their empty heights
    // of 128 and 100.
    EXPECT_EQ(rowHeight(2), 128);
    EXPECT_EQ(rowHeight(3), 100);
}

class NarrowScreenTest : public MerchantDetailTest {
protected:
    void SetUp() override {
        // The default size must be set before the base SetUp creates the window, and restored
        // after TearDown so later tests get 375×667.
        kit::Window::setDefaultSize(QSize(320, 568));
        MerchantDetailTest::SetUp();
    }
    void TearDown() override {
        MerchantDetailTest::TearDown();
        kit::Window::setDefaultSize(QSize(375, 667));
    }
};

TEST_F(NarrowScreenTest, PhotoRowFollowsTheScreenWidth) {
    replyDetail(merchant());
    replyComments({});
    openAndLoad();
    // The banner row follows the width: 320 × 0.632 = 202.24.
    EXPECT_NEAR(rowHeight(0), 202.24, 0.01);
}

} // namespace
