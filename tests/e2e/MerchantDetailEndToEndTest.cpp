/*
 * The merchant detail screen, its all-comments page and its map are checked against one merchant
 * read from the demo store. openDetail gives the screen only the code and name, as a home row
 * does, and waits until the first three comments and the address show. Everything else the tests
 * check must therefore come from the screen's own loading. merchant and comments each take the
 * store's lock for their one read.
 */
#include "EndToEndFixture.h"

#include "DemoStore.h"

#include "discovery/home/HomeBannerModel.h"
#include "discovery/map/BussessMapViewController.h"
#include "discovery/map/MANaviRoute.h"
#include "discovery/merchant/BussessAllCommentViewController.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "kit/lists/TableView.h"
#include "kit/map/MapView.h"

#include <QJsonArray>

namespace {

// The sandbox's merchant with the most comments: more than one page of them.
const QString kCode = QStringLiteral("CD001");

class MerchantDetailEndToEndTest : public EndToEndTest {
protected:
    // It returns an empty object if no merchant has the code.
    QJsonObject merchant() {
        std::lock_guard lock(store().mutex());
        for (const QJsonValue& v : store().merchants())
            if (v.toObject().value("code").toString() == kCode)
                return v.toObject();
        return {};
    }
    QJsonArray comments() {
        std::lock_guard lock(store().mutex());
        // The array is returned by value, so it can be used after the lock is released.
        return store().commentsOf(kCode);
    }

    // Opens the detail screen as the home list does: with the merchant's code and name only.
    BussessDetailViewController* openDetail() {
        const QJsonObject m = merchant();
        auto* screen = new BussessDetailViewController;
        screen->setModel(HomeBannerModel::modelWithDic(
            QJsonObject{{"code", m.value("code")}, {"name", m.value("name")}}));
        push(screen);
        // An EXPECT is used so that the screen is still returned; the failure message lists what
        // was shown.
        EXPECT_TRUE(until([&] {
            return screen->dataModel() && screen->commentArray()->size() == 3 &&
                   isShown(m.value("address").toString());
        })) << shownList().toStdString();
        return screen;
    }
};

TEST_F(MerchantDetailEndToEndTest, DetailShowsTheMerchantItsPhotosAndFirstComments) {
    const QJsonObject m = merchant();
    BussessDetailViewController* screen = openDetail();
    EXPECT_TRUE(isShown(m.value("name").toString()));
    EXPECT_TRUE(isShown(m.value("desc").toString()));
    // The store gives picture counts as integers, and the screen must hold that many addresses.
    EXPECT_EQ(screen->dataModel()->slidePic.size(), m.value("pictures").toInt());
    EXPECT_EQ(screen->dataModel()->morePic.size(), m.value("morePictures").toInt());
    EXPECT_EQ(screen->dataModel()->phone, m.value("phone").toString());
    QStringList pictures = screen->dataModel()->slidePic + screen->dataModel()->morePic;
    pictures << screen->dataModel()->pic << screen->commentArray()->first()->pic;
    // Every slide, extra photo, main picture and the first comment's picture must answer with
    // status 200.
    for (const QString& address : pictures)
        EXPECT_EQ(statusOf(address), 200) << address.toStdString();
    // The first three comments are checked in the store's order.
    for (int i = 0; i < 3; ++i) {
        const QJsonObject c = comments().at(i).toObject();
        EXPECT_TRUE(isShown(c.value("content").toString())) << i;
        // A customer without a nickname shows as the service's generic user.
        const QString nick = c.value("userNickName").toString();
        EXPECT_TRUE(isShown(nick.isEmpty() ? QStringLiteral("科维兰用户") : nick)) << i;
    }
}

TEST_F(MerchantDetailEndToEndTest, AllCommentsPageThroughEveryComment) {
    openDetail();
    tapNamed(QStringLiteral("checkmoreComment"));
    ASSERT_TRUE(until([&] { return top<BussessAllCommentViewController>() != nullptr; }));
    auto* screen = top<BussessAllCommentViewController>();
    ASSERT_TRUE(untilShown(QStringLiteral("所有评论")));
    // A first page is 10 comments.
    ASSERT_TRUE(until([&] { return screen->dataSouceArray().size() == 10; }))
        << screen->dataSouceArray().size();
    EXPECT_TRUE(isShown(comments().at(0).toObject().value("content").toString()));

    const int total = int(comments().size());
    // More than 20 comments means a third page exists to load.
    ASSERT_GT(total, 20);
    for (int pages = 2; pages <= 3; ++pages) {
        kit::TableView* table = screen->tableView();
        table->setContentOffset(table->maximumContentOffset());
        advance(0.1);
        drag(table->viewport(), -300);
        // Pages 2 and 3 expect min(total, pages × 10). With 23 comments: 20, then 23.
        ASSERT_TRUE(until([&] {
            return int(screen->dataSouceArray().size()) == std::min(total, pages * 10);
        })) << screen->dataSouceArray().size();
    }
    // Comments are compared by id, in the store's order.
    for (int i = 0; i < total; ++i)
        EXPECT_EQ(screen->dataSouceArray().at(i)->commentId,
                  comments().at(i).toObject().value("id").toString());
}

TEST_F(MerchantDetailEndToEndTest, MapShowsTheDrivingRouteToTheMerchant) {
    const QJsonObject m = merchant();
    openDetail();
    tapNamed(QStringLiteral("check_address_btn"));
    ASSERT_TRUE(until([&] { return top<BussessMapViewController>() != nullptr; }));
    auto* map = top<BussessMapViewController>();
    ASSERT_TRUE(untilShown(QStringLiteral("商家地图")));
    EXPECT_TRUE(isShown(m.value("name").toString()));
    // The map's stop must sit within 1e-5 degrees of the stored latitude.
    EXPECT_NEAR(map->stopcoordinate().latitude, m.value("latitude").toDouble(), 1e-5);
    // The customer's position comes from the location service; the route from the sandbox.
    ASSERT_TRUE(until([&] { return map->route() != nullptr; }))
        << "no route; searched: " << map->isGuihua();
    ASSERT_FALSE(map->route()->paths.isEmpty());
    // At least two steps shows a real driving path rather than a single jump.
    EXPECT_GE(map->route()->paths.first().steps.size(), 2);
    ASSERT_TRUE(map->naviRoute());
    // A drawn overlay proves that the route reached the map view.
    EXPECT_FALSE(map->mapView()->overlays().isEmpty());
}

} // namespace
