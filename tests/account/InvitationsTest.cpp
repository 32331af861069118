/*
 * Tests the invitation screen: the merchant filter model and card sizes, the records list and its
 * total, the merchant drop-down, answers arriving out of order, the invite share sheet and the
 * rules page. InvitationsTest answers both records endpoints from its fields, namely the
 * merchants, the first and second pages and the totals per merchant code, so each test fills those
 * before opening the screen. A mutex guards them between the test thread and the peer's handler
 * thread. Setting heldCode makes requests for that merchant code wait until release() clears it,
 * so one answer can be held back while others go through.
 */
#include "AccountFixture.h"

#include "account/invitations/DropArrowView.h"
#include "account/invitations/MyInvitationViewController.h"
#include "account/invitations/RecommendMerchantModel.h"
#include "kit/services/ShareMessages.h"
#include "kit/services/ShareSheet.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"
#include "ui/PagedRecordList.h"
#include "ui/WalletButton.h"
#include "wallet/records/MyWallectCollectionViewCell.h"

#include <QLabel>
#include <QPushButton>

#include <condition_variable>
#include <mutex>
#include <numbers>

namespace {

// One profit record for merchant mch with a fixed date and total; code is the merchant code the
// record carries.
QJsonObject profit(const QString& mch, const QString& amount, const QString& code = "M1") {
    return QJsonObject{{"mchCode", code},
                       {"mchName", mch},
                       {"tranTime", "2016-08-28"},
                       {"totalAmount", "1200.00"},
                       {"tranAmount", amount}};
}

// count records with amounts 1.50, 2.50 and so on, so the first card shows +1.50.
QJsonArray profits(const QString& mch, int count, const QString& code = "M1") {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(profit(mch, QStringLiteral("%1.50").arg(i + 1), code));
    return list;
}

TEST(InvitationModelsTest, FilterEntriesAndCardSizes) {
    // A numeric code is read as its text, and a null or missing field becomes an empty string.
    const auto entry = RecommendMerchantModel::modelWithDic({{"mchCode", 12}, {"mchName", "店"}});
    EXPECT_EQ(entry->mchCode, "12");
    EXPECT_EQ(entry->mchName, "店");
    const auto bare = RecommendMerchantModel::modelWithDic({{"mchCode", QJsonValue::Null}});
    EXPECT_EQ(bare->mchCode, "");
    EXPECT_EQ(bare->mchName, "");

    // Card width is half the screen less one, 159 at 320 and 186.5 at 375; the height ratio is 1.3
    // on the narrow screen and 1.2 on the usual one.
    EXPECT_EQ(MyInvitationViewController::cardSize(320, 320), QSizeF(159, 159 * 1.3));
    EXPECT_EQ(MyInvitationViewController::cardSize(375, 375), QSizeF(186.5, 186.5 * 1.2));
}

class InvitationsTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The merchant list is read under the lock because the test thread may change merchants
        // while the peer answers.
        peer->on("user/recommendProfit/mch/get", [this](const support::ApiPeer::Request&) {
            std::lock_guard lock(mutex);
            return envelopeReply(merchants);
        });
        peer->on("user/recommendProfit/get", [this](const support::ApiPeer::Request& r) {
            std::unique_lock lock(mutex);
            const QString code = r.form.value("targetMchCode");
            // Only a request for the held code waits; the predicate is re-checked on each wake, so
            // it passes only once release() has reset heldCode. Other codes are answered at once.
            if (code == heldCode)
                released.wait(lock, [this] { return !heldCode.has_value(); });
            const int page = r.form.value("pageNo").toInt();
            // Page 1 is answered from pages and any other page from second; a code with no entry
            // gets an empty list.
            const QJsonArray list = page == 1 ? pages.value(code) : second.value(code);
            QJsonObject data{{"data", list}};
            // Without a total set for the code, the answer carries no totalqueryAmount at all.
            if (totals.contains(code))
                data.insert("totalqueryAmount", totals.value(code));
            return envelopeReply(data);
        });
    }
    void TearDown() override {
        // Releases any held request first so the peer's handler thread is not left waiting while
        // the fixture tears down.
        release();
        AccountFixture::TearDown();
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            // heldCode is cleared under the lock and waiters are notified after, so a woken waiter
            // always sees no held code.
            heldCode.reset();
        }
        released.notify_all();
    }
    MyInvitationViewController* open() {
        screen = push(new MyInvitationViewController);
        return screen;
    }
    int cards() const { return screen->collectionView->numberOfItemsInSection(0); }
    NothingView* placeholder() const { return NoDataSouce::nothingView(screen->collectionView); }

    std::mutex mutex;
    std::condition_variable released;
    std::optional<QString> heldCode;
    QJsonArray merchants;
    QMap<QString, QJsonArray> pages;
    QMap<QString, QJsonArray> second;
    QMap<QString, QJsonValue> totals;
    MyInvitationViewController* screen = nullptr;
};

TEST_F(InvitationsTest, WithoutInvitedMerchantsTheHeadExplainsInsteadOfOpening) {
    open();
    ASSERT_TRUE(waitForRequests("user/recommendProfit/get", 1));
    ASSERT_TRUE(waitForRequests("user/recommendProfit/mch/get", 1));
    // The first records request asks for page 1 of 20, for all merchants with an empty code, with
    // the session's token.
    const auto request = peer->requestsTo("user/recommendProfit/get").front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.form.value("pageNo"), "1");
    EXPECT_EQ(request.form.value("pageSize"), "20");
    EXPECT_EQ(request.form.value("targetMchCode"), "");
    EXPECT_EQ(request.form.value("token"), "token-1");
    EXPECT_EQ(peer->requestsTo("user/recommendProfit/mch/get").front().form.value("token"),
              "token-1");
    ASSERT_TRUE(until([&] { return isShown("您还没有邀请商家哦，快去邀请吧！"); }));
    EXPECT_EQ(placeholder()->errorImageName(), "pic_3");
    EXPECT_EQ(screen->moneyLabel->text(), "0.00");
    // Even with an empty merchant answer the filter holds one entry, all merchants with an empty
    // code.
    ASSERT_TRUE(until([&] { return screen->mchDataSouceArray().size() == 1; }));
    EXPECT_EQ(screen->mchDataSouceArray().front()->mchName, "所有商家");
    EXPECT_EQ(screen->mchDataSouceArray().front()->mchCode, "");

    // With no invited merchants, tapping the selector shows a hint instead of opening the
    // drop-down, and the hint is gone after about two seconds.
    support::tap(screen->selectButton);
    EXPECT_TRUE(isShown("您暂时还没有邀请商家数据，点击屏幕下方的“立即邀请”按钮马上去邀请吧!"));
    EXPECT_FALSE(screen->isDropDownOpen());
    advance(2.1);
    EXPECT_FALSE(isShown("您暂时还没有邀请商家数据，点击屏幕下方的“立即邀请”按钮马上去邀请吧!"));
}

TEST_F(InvitationsTest, RecordsTotalsAndPickingAMerchant) {
    merchants = {QJsonObject{{"mchCode", "M1"}, {"mchName", "蜀香火锅"}},
                 QJsonObject{{"mchCode", "M2"}, {"mchName", "智联电脑"}}};
    pages[""] = profits("蜀香火锅", 20);
    second[""] = profits("蜀香火锅", 3);
    totals[""] = "12.5";
    // The all-merchants total is text and M1's is a number, so both JSON types reach the label;
    // "12.5" is shown as "12.50".
    totals["M1"] = 1000000.01;
    pages["M1"] = profits("蜀香火锅", 2);
    open();
    ASSERT_TRUE(until([&] { return cards() == 20; }));
    EXPECT_EQ(screen->moneyLabel->text(), "12.50");
    auto* card = qobject_cast<MyWallectCollectionViewCell*>(
        screen->collectionView->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name_label->text(), "蜀香火锅");
    EXPECT_EQ(card->stauts_label->text(), "+1.50");

    // A pull-up appends and leaves the total alone.
    totals[""] = "99";
    // The second page adds 3 cards for 23, and the label stays 12.50 even though the answer now
    // carries 99.
    screen->records()->loadNextPage();
    ASSERT_TRUE(until([&] { return cards() == 23; }));
    EXPECT_EQ(screen->moneyLabel->text(), "12.50");

    // The drop-down opens over a dimmed screen with its arrow turned, and closes again.
    ASSERT_TRUE(until([&] { return screen->mchDataSouceArray().size() == 3; }));
    support::tap(screen->selectButton);
    advance(0.3);
    EXPECT_TRUE(screen->isDropDownOpen());
    EXPECT_TRUE(screen->backView()->isVisible());
    // Open, the arrow is turned by pi; closed, it is back at 0.
    EXPECT_DOUBLE_EQ(screen->markImageView->rotation(), std::numbers::pi);
    EXPECT_TRUE(isShown("智联电脑"));
    support::tap(screen->selectButton);
    advance(0.3);
    EXPECT_FALSE(screen->isDropDownOpen());
    EXPECT_FALSE(screen->backView()->isVisible());
    EXPECT_DOUBLE_EQ(screen->markImageView->rotation(), 0);

    // Picking a merchant loads its first page and its total.
    support::tap(screen->selectButton);
    advance(0.3);
    // Index 1 is the first answered merchant, M1, since index 0 is all merchants.
    screen->selectMerchant(1);
    advance(0.3);
    EXPECT_FALSE(screen->isDropDownOpen());
    EXPECT_EQ(screen->mchLabel->text(), "蜀香火锅");
    ASSERT_TRUE(until([&] { return cards() == 2; }));
    EXPECT_EQ(peer->requestsTo("user/recommendProfit/get").back().form.value("targetMchCode"),
              "M1");
    EXPECT_EQ(screen->moneyLabel->text(), "1000000.01");

    // Records missing for the one picked: the placeholder of a filtered list.
    screen->selectMerchant(2);
    ASSERT_TRUE(until([&] { return isShown("亲，暂时没有数据"); }));
    EXPECT_EQ(placeholder()->errorImageName(), "pic_2");
    EXPECT_EQ(screen->moneyLabel->text(), "0.00");

    // All merchants again.
    screen->selectMerchant(0);
    ASSERT_TRUE(until([&] { return cards() == 20; }));
    EXPECT_EQ(peer->requestsTo("user/recommendProfit/get").back().form.value("targetMchCode"), "");
}

TEST_F(InvitationsTest, ALateAnswerForAnEarlierMerchantNeverShows) {
    merchants = {QJsonObject{{"mchCode", "M1"}, {"mchName", "蜀香火锅"}},
                 QJsonObject{{"mchCode", "M2"}, {"mchName", "智联电脑"}}};
    pages[""] = profits("全部", 4);
    pages["M1"] = profits("蜀香火锅", 5, "M1");
    totals["M1"] = "50";
    pages["M2"] = profits("智联电脑", 2, "M2");
    totals["M2"] = "7";
    open();
    ASSERT_TRUE(until([&] { return cards() == 4 && screen->mchDataSouceArray().size() == 3; }));

    // From here on, requests for M1 wait in the handler until release().
    heldCode = "M1";
    screen->selectMerchant(1);
    ASSERT_TRUE(waitForRequests("user/recommendProfit/get", 2));
    // While its own records are on their way, the old ones are gone.
    EXPECT_EQ(cards(), 0);
    EXPECT_EQ(screen->moneyLabel->text(), "");

    screen->selectMerchant(2);
    ASSERT_TRUE(until([&] { return cards() == 2; }));
    EXPECT_EQ(screen->moneyLabel->text(), "7.00");
    // M1's held answer is let go only after M2's records are shown; the settles give it time to
    // arrive, and the screen must still show M2's two cards, name and total.
    release();
    settle();
    settle();
    EXPECT_EQ(cards(), 2);
    EXPECT_EQ(screen->mchLabel->text(), "智联电脑");
    EXPECT_EQ(screen->moneyLabel->text(), "7.00");
    auto* card = qobject_cast<MyWallectCollectionViewCell*>(
        screen->collectionView->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name_label->text(), "智联电脑");
}

TEST_F(InvitationsTest, InvitingSendsOnceAndSharesTheLink) {
    std::mutex gate;
    std::condition_variable opened;
    bool open_ = false;
    QString code = "0";
    // The handler blocks until the test sets open_, so both taps happen while the first request is
    // out. code is read each time an answer is built, which lets the later part turn the answer
    // into a refusal.
    peer->on("user/recomendInfo/get", [&](const support::ApiPeer::Request&) {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open_; });
        return envelopeReply(QJsonObject{{"url", "http://127.0.0.1/invite?u=1"},
                                         {"title", "加入科维兰，消费返现赚收益"}},
                             code);
    });
    open();
    support::tap(screen->invitationButton);
    // A second tap while the first request is out must send nothing more; the button is disabled
    // meanwhile.
    support::tap(screen->invitationButton);
    ASSERT_TRUE(waitForRequests("user/recomendInfo/get", 1));
    EXPECT_FALSE(screen->invitationButton->isEnabled());
    {
        std::lock_guard lock(gate);
        open_ = true;
    }
    opened.notify_all();
    ASSERT_TRUE(until([] { return kit::ShareSheet::current() != nullptr; }));
    EXPECT_EQ(peer->requestsTo("user/recomendInfo/get").size(), 1u);
    EXPECT_EQ(peer->requestsTo("user/recomendInfo/get").front().form.value("token"), "token-1");
    kit::ShareSheet* sheet = kit::ShareSheet::current();
    EXPECT_EQ(sheet->shareText(), "加入科维兰，消费返现赚收益");
    EXPECT_EQ(sheet->appKey(), MyInvitationViewController::shareAppKey());
    // The share goes to the two WeChat targets with the link from the answer. The answer's title
    // becomes the sheet text, while both message titles are the fixed text.
    EXPECT_EQ(sheet->snsNames(), (QStringList{"wxsession", "wxtimeline"}));
    const kit::ShareMessages& messages = kit::ShareMessages::defaultData();
    EXPECT_EQ(messages.wechatSessionData.url, "http://127.0.0.1/invite?u=1");
    EXPECT_EQ(messages.wechatTimelineData.url, "http://127.0.0.1/invite?u=1");
    EXPECT_EQ(messages.wechatSessionData.title, QString("推荐商家"));
    EXPECT_EQ(messages.wechatTimelineData.title, QString("推荐商家"));
    EXPECT_EQ(messages.wxMessageType, 4);
    sheet->dismiss();
    advance(1);
    // Once the sheet is dismissed, the button can be used again.
    EXPECT_TRUE(screen->invitationButton->isEnabled());

    // A refusal shares nothing.
    code = "1";
    support::tap(screen->invitationButton);
    ASSERT_TRUE(waitForRequests("user/recomendInfo/get", 2));
    settle();
    EXPECT_EQ(kit::ShareSheet::current(), nullptr);
}

TEST_F(InvitationsTest, RulesOpenTheirPage) {
    open();
    EXPECT_TRUE(isShown("邀请规则说明"));
    // Calls the click handler directly and lets the push finish before reading the top screen.
    screen->detailBtnClick();
    advance(0.4);
    auto* page = qobject_cast<BaseHtmlViewController*>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->htmlTitle(), "邀请规则");
    EXPECT_TRUE(page->htmlUrl().endsWith("html5/forapp/introduce-notice.html"));
}

} // namespace
