/*
 * Exercises MineViewController as the second tab of a tab bar pushed on the fixture's navigation
 * stack, with user/userBaseInfo/get and user/message/get answered by a scripted peer. The tests
 * cover a user request on each showing and how the session's counts become item badges. They also
 * cover switching the page under the header items, the service line's web view and the QR code
 * popup. Further tests check reactions to notifications posted elsewhere, the order of overlapping
 * answers, and text contrast on several phone sizes. Checks usually wait with waitForRequests or
 * until, then call settle so that any extra request has time to show before counting.
 */
#include "AccountFixture.h"

#include "account/messages/MyMessageView.h"
#include "account/mine/MineViewController.h"
#include "account/mine/MyQrCodeView.h"
#include "account/mine/SelectionMark.h"
#include "kit/core/NotificationCenter.h"
#include "kit/data/UserDefaults.h"
#include "kit/drawing/QrCode.h"
#include "kit/drawing/View.h"
#include "kit/network/UrlOpener.h"
#include "kit/network/WebView.h"
#include "kit/screens/TabBarController.h"
#include "support/Contrast.h"
#include "support/HeldAnswer.h"
#include "support/PhoneScreens.h"
#include "support/Pixels.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/HomeVerticalBtn.h"
#include "wallet/menu/MyWalletView.h"
#include "wallet/withdrawal/MyWithDrawalView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <condition_variable>
#include <mutex>

namespace {

// A user answer with its counts in unreadMsgCountVo; its token differs from the session's, so
// tests can tell which one is kept.
QJsonObject user(const QString& nickName = QStringLiteral("科维兰会员")) {
    return QJsonObject{{"nickName", nickName},
                       {"grade", "2"},
                       {"integral", "1280"},
                       {"token", "from-the-answer"},
                       {"bindingFlag", "0"},
                       {"unreadMsgCountVo", QJsonObject{{"messageCount", 3},
                                                        {"withdrawCount", 1},
                                                        {"feedbackCount", 2},
                                                        {"orderCount", 4}}}};
}

// The Mine tab as the second tab of a tab bar on the root stack, shown.
class MineTest : public AccountFixture {
protected:
    // The first tab is selected after setup, so Mine only appears when showMine selects index 1;
    // flush runs what is pending on the test clock.
    void SetUp() override {
        AccountFixture::SetUp();
        serveUser(user());
        peer->replyEnvelope("user/message/get", QJsonObject{{"data", QJsonArray()}});
        tabs = new kit::TabBarController;
        mine = new MineViewController;
        tabs->setViewControllers({new kit::ViewController, mine});
        navigation->pushViewController(tabs, false);
        clock->flush();
    }
    // Clears the URL handler and the stored login name so they do not carry over into the next
    // test.
    void TearDown() override {
        kit::UrlOpener::setHandler({});
        kit::UserDefaults::standardUserDefaults().removeObjectForKey("LoginUserName");
        AccountFixture::TearDown();
    }
    // object and code are captured by value, so the handler keeps answering with them after the
    // caller's copies are gone.
    void serveUser(const QJsonObject& object, const QString& code = QStringLiteral("0")) {
        peer->on("user/userBaseInfo/get", [object, code](const support::ApiPeer::Request&) {
            return envelopeReply(object, code);
        });
    }
    void showMine() {
        tabs->setSelectedIndex(1);
        clock->flush();
    }
    size_t userRequests() const { return peer->requestsTo("user/userBaseInfo/get").size(); }
    size_t messageRequests() const { return peer->requestsTo("user/message/get").size(); }
    HomeVerticalBtn* item(MineViewController::Item which) const { return mine->items.at(which); }
    // "-" stands for a hidden badge, so one string checks both visibility and text.
    QString badge(MineViewController::Item which) const {
        HomeVerticalBtn* button = item(which);
        return button->alerLabel->isVisible() ? button->alerLabel->text() : QStringLiteral("-");
    }

    kit::TabBarController* tabs = nullptr;
    MineViewController* mine = nullptr;
};

TEST_F(MineTest, EachShowingAsksForTheUserAndShowsWhatTheSessionHolds) {
    showMine();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 1));
    const auto request = peer->requestsTo("user/userBaseInfo/get").front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.form, (QMap<QString, QString>{{"token", "token-1"}}));
    // nick_name is polled because the answer is handled asynchronously.
    ASSERT_TRUE(until([&] { return mine->nick_name->text() == "科维兰会员"; }));
    // The session keeps the token it asked with, not the answer's.
    EXPECT_EQ(session()->token(), "token-1");
    EXPECT_EQ(session()->grade(), "2");
    EXPECT_EQ(mine->vip_name_btn->text(), "  VIP 2");
    EXPECT_EQ(mine->intergaral_btn->text(), "  1280");
    // Wallet's 3 is withdrawCount 1 plus feedbackCount 2; Orders and Messages show their own
    // counts; Comments shows none.
    EXPECT_EQ(badge(MineViewController::Wallet), "3");
    EXPECT_EQ(badge(MineViewController::Orders), "4");
    EXPECT_EQ(badge(MineViewController::Messages), "3");
    EXPECT_EQ(badge(MineViewController::Comments), "-");
    EXPECT_TRUE(isShown("联系商家"));
    EXPECT_TRUE(isShown("我的"));
    // The wallet page is in place under its marked item.
    EXPECT_EQ(mine->currentPage(), mine->myWalletView);
    EXPECT_TRUE(mine->marks.at(0)->isVisible());
    EXPECT_FALSE(mine->marks.at(1)->isVisible());
    EXPECT_EQ(item(MineViewController::Wallet)->textColor(), ui::accentColor());
    EXPECT_EQ(item(MineViewController::Orders)->textColor(), QColor(Qt::white));
    EXPECT_EQ(kit::tag(item(MineViewController::Orders)->textLabel), 101);
    EXPECT_EQ(kit::tag(item(MineViewController::Messages)), 14);

    // Back on the tab after another one: asked once more. A failure still refreshes the display.
    tabs->setSelectedIndex(0);
    // From here the peer answers 502; the nick name changed in the session still reaches the
    // header, so the display is redrawn from the session whatever the reply.
    peer->on("user/userBaseInfo/get", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.status = 502;
        reply.body = "bad gateway";
        return reply;
    });
    session()->setNickName("改过的");
    showMine();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 2));
    ASSERT_TRUE(until([&] { return mine->nick_name->text() == "改过的"; }));
    settle();
    EXPECT_EQ(userRequests(), 2u);
}

TEST_F(MineTest, AnAnswerForAnEndedSessionOrWithoutAUserChangesNothing) {
    serveUser(QJsonObject{}, "0");
    // This handler replaces the one set just above, so the answer is an envelope whose data is an
    // array, not a user.
    peer->on("user/userBaseInfo/get", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply = envelopeReply(QJsonArray{1, 2});
        return reply;
    });
    session()->setNickName("原来的");
    showMine();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 1));
    ASSERT_TRUE(until([&] { return mine->nick_name->text() == "原来的"; }));
    // That answer changes neither the nick name nor the token.
    EXPECT_EQ(session()->token(), "token-1");

    // A logout and another login while the answer was on its way.
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    peer->on("user/userBaseInfo/get", [&](const support::ApiPeer::Request&) {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open; });
        return envelopeReply(user("上一个用户"));
    });
    tabs->setSelectedIndex(0);
    showMine();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 2));
    // The session now belongs to another user while the old request is still open; its answer must
    // not touch the new session.
    session()->setUserinfoWithdic(QJsonObject{{"token", "token-2"}, {"nickName", "新用户"}});
    {
        std::lock_guard lock(gate);
        open = true;
    }
    // The notify comes after the lock is released; the peer thread then sends the previous user's
    // answer.
    opened.notify_all();
    ASSERT_TRUE(until([&] { return mine->nick_name->text() == "新用户"; }));
    settle();
    EXPECT_EQ(session()->nickName(), "新用户");
    EXPECT_EQ(session()->token(), "token-2");
}

TEST_F(MineTest, BadgesFollowTheCounts) {
    showMine();
    struct Case {
        QString withdraw, feedback, order, message, binding;
        QString wallet, orders, messages;
        bool withdrawalDot;
    };
    // The columns are the counts withdraw, feedback, order and message and bindingFlag, then the
    // expected badges. Wallet sums withdraw and feedback: 2 + 3 = 5, and "x" counts as 0, so 0 + 4
    // = 4. In these cases the withdrawal dot shows exactly when bindingFlag is "0".
    const Case cases[] = {
        {"2", "3", "0", "0", "0", "5", "-", "-", true},
        {"0", "0", "1", "7", "1", "-", "1", "7", false},
        {"x", "4", "0", "0", "1", "4", "-", "-", false},
        // Summed within its bounds, and shown as no more than a badge holds.
        {"9999999999999999999999", "1", "0", "0", "0", "99+", "-", "-", true},
    };
    for (const Case& c : cases) {
        session()->setWithdrawCount(c.withdraw);
        session()->setFeedbackCount(c.feedback);
        session()->setOrderCount(c.order);
        session()->setMessageCount(c.message);
        session()->setBindingFlag(c.binding);
        // setUserInfo redraws the badges from the session alone, without a request.
        mine->setUserInfo();
        EXPECT_EQ(badge(MineViewController::Wallet), c.wallet) << c.withdraw.toStdString();
        EXPECT_EQ(badge(MineViewController::Orders), c.orders);
        EXPECT_EQ(badge(MineViewController::Messages), c.messages);
        EXPECT_EQ(badge(MineViewController::Comments), "-");
        HomeVerticalBtn* withdrawal = item(MineViewController::Withdrawal);
        EXPECT_EQ(withdrawal->alerLabel->isVisible(), c.withdrawalDot);
        // A dot, without a number.
        EXPECT_EQ(withdrawal->alerLabel->text(), "");
        // At most 6 wide: a dot, not a numbered badge.
        EXPECT_LE(withdrawal->alerLabel->width(), 6);
    }
    // The last sum is kept as it is; only the badge shows it shorter.
    EXPECT_EQ(item(MineViewController::Wallet)->alerTitle(), "1000000000000001");
}

TEST_F(MineTest, TheMessagePageClearsItsBadgeAndLoadsOncePerShowing) {
    showMine();
    ASSERT_TRUE(until([&] { return badge(MineViewController::Messages) == "3"; }));
    settle();
    EXPECT_EQ(messageRequests(), 0u);

    // Tapping Messages zeroes the session's messageCount, hides its badge and creates the message
    // page, which loads once.
    support::tap(item(MineViewController::Messages));
    EXPECT_EQ(session()->messageCount(), "0");
    EXPECT_EQ(badge(MineViewController::Messages), "-");
    ASSERT_NE(mine->myMessageView, nullptr);
    EXPECT_EQ(mine->currentPage(), mine->myMessageView);
    EXPECT_TRUE(mine->marks.at(4)->isVisible());
    EXPECT_FALSE(mine->marks.at(0)->isVisible());
    EXPECT_EQ(item(MineViewController::Messages)->textColor(), ui::accentColor());
    EXPECT_EQ(item(MineViewController::Wallet)->textColor(), QColor(Qt::white));
    ASSERT_TRUE(waitForRequests("user/message/get", 1));
    settle();
    EXPECT_EQ(messageRequests(), 1u);
    // Opening the page asks for messages only, not for the user again.
    EXPECT_EQ(userRequests(), 1u);

    // The tab shown again: the user and the page on screen are asked once each.
    tabs->setSelectedIndex(0);
    showMine();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 2));
    ASSERT_TRUE(waitForRequests("user/message/get", 2));
    settle();
    EXPECT_EQ(messageRequests(), 2u);

    // Other pages on screen: their refresh asks nothing of the message list.
    support::tap(item(MineViewController::Withdrawal));
    EXPECT_EQ(mine->currentPage(), mine->myWithDrawalView);
    support::tap(item(MineViewController::Wallet));
    EXPECT_EQ(mine->currentPage(), mine->myWalletView);
    tabs->setSelectedIndex(0);
    showMine();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 3));
    settle();
    EXPECT_EQ(messageRequests(), 2u);

    // Choosing the messages again makes a new page, which loads once.
    support::tap(item(MineViewController::Messages));
    ASSERT_TRUE(waitForRequests("user/message/get", 3));
    settle();
    EXPECT_EQ(messageRequests(), 3u);
}

TEST_F(MineTest, CallingTheServiceLineReusesOneWebView) {
    QStringList opened;
    // Records the addresses instead of opening them; returning true reports each one as opened.
    kit::UrlOpener::setHandler([&](const QString& address) {
        opened << address;
        return true;
    });
    showMine();
    support::tap(support::findByText(window.get(), "联系商家"));
    kit::WebView* first =
        qobject_cast<kit::WebView*>(kit::viewWithTag(mine, MineViewController::kCallWebViewTag));
    ASSERT_NE(first, nullptr);
    // backBtnClick opens the number again through the tagged web view, which is reused: one
    // WebView child and two identical addresses.
    mine->backBtnClick();
    EXPECT_EQ(mine->findChildren<kit::WebView*>().size(), 1);
    EXPECT_EQ(opened, (QStringList{"tel://400-000-0000", "tel://400-000-0000"}));
}

TEST_F(MineTest, TheQrCodePopsInOverEverythingWithTheStoredName) {
    showMine();
    // A null name first, then a stored number; with nothing stored the code text is "0".
    for (const QString& stored : {QString(), QStringLiteral("13800138000")}) {
        if (stored.isNull())
            kit::UserDefaults::standardUserDefaults().removeObjectForKey("LoginUserName");
        else
            kit::UserDefaults::standardUserDefaults().setObject(stored, "LoginUserName");
        mine->detailBtnClick();
        auto* qr = navigation->findChild<MyQrCodeView*>();
        ASSERT_NE(qr, nullptr);
        EXPECT_EQ(qr->parentWidget(), navigation);
        // The popup is a child of the navigation view and covers it whole, so it lies over the tab
        // bar.
        EXPECT_EQ(qr->geometry(), navigation->rect());
        EXPECT_EQ(MyQrCodeView::codeText(), stored.isNull() ? QString("0") : stored);
        EXPECT_EQ(qr->qrCodeImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  kit::QrCode::image(MyQrCodeView::codeText(), MyQrCodeView::kCodeSide)
                      .convertToFormat(QImage::Format_RGB32));
        // The card scale runs 0.1 → 1.2 → 0.9 over two thirds of half a second each, then settles
        // at 1.0 after another 0.3 s.
        EXPECT_NEAR(qr->cardScale(), 0.1, 0.01);
        advance(0.5 / 3);
        EXPECT_NEAR(qr->cardScale(), 1.2, 0.05);
        advance(0.5 / 3);
        EXPECT_NEAR(qr->cardScale(), 0.9, 0.05);
        advance(0.3);
        EXPECT_EQ(qr->cardScale(), 1.0);
        // The card is white and covers the tab bar's screen beneath a dimmed window.
        const QImage shown = support::grabWindow(window.get());
        const QPoint cardCentre = qr->itmeView->geometry().topLeft() + QPoint(20, 20);
        EXPECT_EQ(shown.pixelColor(cardCentre), QColor(Qt::white));
        QPointer<MyQrCodeView> closing = qr;
        support::tap(qr->closeButton);
        clock->flush();
        EXPECT_TRUE(!closing || !closing->isVisible());
        // deleteLater only takes effect when DeferredDelete events are delivered, so they are sent
        // here before checking that the pointer is null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(closing);
        EXPECT_EQ(navigation->findChild<MyQrCodeView*>(), nullptr);
    }
}

TEST_F(MineTest, LoggingOutElsewhereReturnsToTheHomeTab) {
    showMine();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The logout notification selects the first tab even while Mine is on view.
    kit::NotificationCenter::defaultCenter().postNotificationName("LogOutNSNotification");
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The profile's changes reach the header at once.
    showMine();
    session()->setNickName("新昵称");
    kit::NotificationCenter::defaultCenter().postNotificationName("ChangeNickNameSucces");
    EXPECT_EQ(mine->nick_name->text(), "新昵称");
}

// A change made elsewhere (a payment, a withdrawal, a bound card) is read again only while the
// tab is on view; off view the tab reads when it appears, as it always does. An answer to an
// earlier read that comes after a later one's shows nothing: it may be from before the change.
TEST_F(MineTest, ChangesElsewhereAreReadOnViewAndAnEarlierAnswerGivesWay) {
    showMine();
    ASSERT_TRUE(until([&] { return mine->nick_name->text() == "科维兰会员"; }));
    ASSERT_EQ(userRequests(), 1u);

    tabs->setSelectedIndex(0);
    // Off view, these notifications must not start a user request.
    kit::NotificationCenter::defaultCenter().postNotificationName("OrderStateChanged");
    // The session holds a bound card already: the tab shows it without asking.
    session()->setBindingFlag(QStringLiteral("1"));
    kit::NotificationCenter::defaultCenter().postNotificationName("BindBankCardSuccess");
    clock->flush();
    EXPECT_EQ(userRequests(), 1u);
    EXPECT_FALSE(item(MineViewController::Withdrawal)->showAlerLabel());

    QJsonObject before = user(QStringLiteral("改之前"));
    before.insert("bindingFlag", "1");
    serveUser(before);
    showMine();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 2));
    ASSERT_TRUE(until([&] { return mine->nick_name->text() == "改之前"; }));

    // The third request's reply, the "before" user, is held back until release.
    HeldAnswer held;
    peer->on("user/userBaseInfo/get", held.handler(envelopeReply(before)));
    kit::NotificationCenter::defaultCenter().postNotificationName("WithdrawSuccess");
    clock->flush();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 3));
    QJsonObject after = user(QStringLiteral("改之后"));
    after.insert("bindingFlag", "1");
    serveUser(after);
    // A later notification sends a fourth request, which is answered at once with the "after"
    // user.
    kit::NotificationCenter::defaultCenter().postNotificationName("OrderStateChanged");
    clock->flush();
    ASSERT_TRUE(waitForRequests("user/userBaseInfo/get", 4));
    ASSERT_TRUE(until([&] { return mine->nick_name->text() == "改之后"; }));
    // The held, older answer arrives last and must change neither the header nor the session's
    // name.
    held.release();
    support::waitForNetworkIdle();
    clock->flush();
    EXPECT_EQ(mine->nick_name->text(), "改之后");
    EXPECT_EQ(session()->nickName(), "改之后");
}

// Runs the header tests at each phone size. The default window size is set before MineTest::SetUp
// builds the window, then reset to 375x667 after teardown.
class MineHeaderTest : public MineTest, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        kit::Window::setDefaultSize(GetParam());
        MineTest::SetUp();
    }
    void TearDown() override {
        MineTest::TearDown();
        kit::Window::setDefaultSize(QSize(375, 667));
    }
};

// The chosen item's caption is drawn in the accent colour over the header's orange: what lies
// behind it must set it off, whichever item is chosen and wherever the backdrop is lightest.
TEST_P(MineHeaderTest, TheChosenItemsCaptionReadsOnTheHeader) {
    showMine();
    settle();
    // Each item in turn is chosen; its caption's contrast against what is drawn behind it must be
    // at least 3.
    for (int i = 0; i < mine->items.size(); ++i) {
        HomeVerticalBtn* chosen = item(MineViewController::Item(i));
        SCOPED_TRACE(chosen->textLabel->accessibleName().toStdString());
        support::tap(chosen);
        settle();
        ASSERT_EQ(chosen->textColor(), ui::accentColor());
        EXPECT_GE(support::textContrast(support::grabShown(chosen->textLabel), ui::accentColor()),
                  3.0);
    }
}

// The name, grade and points and the profile button are white over the customer's picture.
TEST_P(MineHeaderTest, TheWhiteTextsReadOnTheBackdrop) {
    showMine();
    ASSERT_TRUE(until([&] { return mine->nick_name->text() == "科维兰会员"; }));
    settle();
    for (QWidget* text :
         {static_cast<QWidget*>(mine->nick_name), static_cast<QWidget*>(mine->vip_name_btn),
          static_cast<QWidget*>(mine->intergaral_btn),
          static_cast<QWidget*>(mine->checkInfoButton)}) {
        SCOPED_TRACE(text->objectName().toStdString());
        EXPECT_GE(support::textContrast(support::grabShown(text), Qt::white), 3.0);
    }
}

// One instance for each size from support::phoneScreens, named by support::ScreenName.
INSTANTIATE_TEST_SUITE_P(EverySize, MineHeaderTest, support::phoneScreens(), support::ScreenName());

class ShortScreenMineTest : public AccountFixture {
protected:
    // Only a 320x480 window is set up here, without MineTest's tab bar or served user.
    void SetUp() override { setUpWindow(QSize(320, 480)); }
};

TEST_F(ShortScreenMineTest, TheHeaderIsLowerOnAFourInchScreen) {
    // The default size is 320x480 only while the controller is created and pushed, then restored
    // to 375x667.
    kit::Window::setDefaultSize(QSize(320, 480));
    auto* mine = push(new MineViewController);
    kit::Window::setDefaultSize(QSize(375, 667));
    // On this height the header uses kShortHeaderHeight, a 28-high info strip and a 170-high
    // backdrop.
    EXPECT_EQ(mine->headViewHeght, MineViewController::kShortHeaderHeight);
    EXPECT_EQ(mine->checkinfoHeight, 28);
    EXPECT_EQ(mine->backView->height(), 170);
    EXPECT_EQ(mine->checkInfoView->height(), 28);
}

} // namespace
