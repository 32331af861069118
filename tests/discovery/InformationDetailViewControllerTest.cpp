/*
 * Tests the news detail page pushed from the news tab. The page keeps a fixed bar title whatever
 * the item's title is. Its share button opens a share sheet whose key is taken from the
 * configuration's key sets according to the bundle identifier, and fills the shared messages with
 * the item's link. When the item's address is not a web address, nothing is shared. The shared
 * messages and the clipboard are process-wide, so each test clears them before and after it runs.
 */
#include "InformationFixture.h"

#include "discovery/news/InformationDetailViewController.h"
#include "kit/services/ShareMessages.h"
#include "kit/services/ShareService.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Images.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

class InformationDetailTest : public InformationTest {
protected:
    void SetUp() override {
        InformationTest::SetUp();
        kit::ShareMessages::defaultData().reset();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // The reset runs again before the base teardown dismisses any open sheet and destroys the
        // window.
        kit::ShareMessages::defaultData().reset();
        InformationTest::TearDown();
    }
    // The news page of an item, pushed over the tab.
    InformationDetailViewController* openPage(const QString& detailUrl,
                                              const QString& title = QStringLiteral("标题")) {
        open();
        auto item = std::make_shared<InformationBannerModel>();
        item->title = title;
        item->detailUrl = detailUrl;
        // The URL and the model are set before the push; the 0.4 s advance lets the animated push
        // finish so the page is on top when the test acts.
        auto* page = new InformationDetailViewController;
        page->setHtmlUrl(detailUrl);
        page->setDataModel(item);
        navigation->pushViewController(page, true);
        advance(0.4);
        return page;
    }
    void setBundle(const QString& bundle) {
        QJsonObject config = kit::Application::configuration();
        config.insert("bundleIdentifier", bundle);
        kit::Application::setConfiguration(config);
    }
    // Reads serviceKey from the entry at index set of the configuration's keySets array; this is
    // the value the sheet is expected to use.
    QString serviceKey(int set) const {
        return kit::Application::configuration()
            .value("keySets")
            .toArray()
            .at(set)
            .toObject()
            .value("serviceKey")
            .toString();
    }
};

TEST_F(InformationDetailTest, TheTitleIsAlwaysTheNewsTitle) {
    auto* page = openPage(peer->url("news/9"), QStringLiteral("别的标题"));
    EXPECT_EQ(page->naviBar()->title_label->text(), "资讯详情");
}

TEST_F(InformationDetailTest, SharingPresentsTheSheetWithTheItemAndThePlaceholderPicture) {
    // This bundle identifier selects key set 0; the next test shows that another identifier
    // selects key set 1.
    setBundle("com.qvb.palumorevco");
    const QString link = peer->url("news/9");
    auto* page = openPage(link, QStringLiteral("好消息"));
    support::tap(page->naviBar()->detail_btn);

    kit::ShareSheet* sheet = kit::ShareSheet::current();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->appKey(), serviceKey(0));
    EXPECT_EQ(kit::ShareService::shared().record().appKey, serviceKey(0));
    EXPECT_EQ(sheet->shareText(), "好消息");
    EXPECT_EQ(sheet->snsNames(),
              (QStringList{kit::ShareSheet::kWechatSession, kit::ShareSheet::kWechatTimeline}));
    // No cover has arrived, so the placeholder goes out.
    EXPECT_EQ(sheet->shareImage().toImage(),
              ui::imageNamed(QStringLiteral("appDefaltIcon")).toImage());

    const kit::ShareMessages& messages = kit::ShareMessages::defaultData();
    EXPECT_EQ(messages.wechatSessionData.url, link);
    EXPECT_EQ(messages.wechatTimelineData.url, link);
    // The session message carries an empty title, while the timeline message has no title at all.
    ASSERT_TRUE(messages.wechatSessionData.title.has_value());
    EXPECT_EQ(*messages.wechatSessionData.title, "");
    EXPECT_FALSE(messages.wechatTimelineData.title.has_value());
    EXPECT_EQ(messages.wxMessageType, 4);

    const QStringList texts = support::visibleTexts(window.get());
    EXPECT_TRUE(texts.contains("微信好友"));
    EXPECT_TRUE(texts.contains("微信朋友圈"));

    // Choosing a platform closes the sheet and copies the item's link to the clipboard, and the
    // detail page stays on top.
    support::tap(sheet->buttonForPlatform(kit::ShareSheet::kWechatTimeline));
    EXPECT_EQ(kit::ShareSheet::current(), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(InformationDetailTest, AnotherBundleSharesWithTheSecondKeySet) {
    setBundle("com.example.other");
    auto* page = openPage(peer->url("news/9"));
    support::tap(page->naviBar()->detail_btn);
    ASSERT_NE(kit::ShareSheet::current(), nullptr);
    EXPECT_EQ(kit::ShareSheet::current()->appKey(), serviceKey(1));
}

TEST_F(InformationDetailTest, APageWithoutAWebAddressSharesNothing) {
    // A javascript: address is not a web address, so the share button opens no sheet and the
    // session URL stays empty.
    auto* page = openPage(QStringLiteral("javascript:alert(1)"));
    support::tap(page->naviBar()->detail_btn);
    EXPECT_EQ(kit::ShareSheet::current(), nullptr);
    EXPECT_TRUE(kit::ShareMessages::defaultData().wechatSessionData.url.isEmpty());
}

} // namespace
