/*
 * Checks, for three account lists on each phone size, the placeholder text and button shown when
 * the list's answer is empty, refused or failed. Each ListCase names the list, the endpoint its
 * records come from and the looks expected. The test parameter pairs an index into cases() with a
 * screen size. open() reaches the list as a user would, and support::ListAnswers answers that
 * endpoint in each state and checks what the list shows.
 */
#include "AccountFixture.h"

#include "account/invitations/MyInvitationViewController.h"
#include "account/messages/MyMessageListViewController.h"
#include "account/messages/MyMessageView.h"
#include "account/mine/MineViewController.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/TableView.h"
#include "kit/screens/TabBarController.h"
#include "support/ListPlaceholder.h"
#include "support/PhoneScreens.h"
#include "ui/HomeVerticalBtn.h"

namespace {

// The lists of the account side with what their placeholders say; each is opened as a user
// reaches it and gives the list it shows.
struct ListCase {
    const char* name;
    const char* path;
    support::PlaceholderLooks looks;
};

// The list is built once, and the suite's Range takes its size, so each added case adds one run
// per screen.
const QList<ListCase>& cases() {
    static const QList<ListCase> all = {
        {"minePage",
         "user/message/get",
         {"暂无历史记录", support::PlaceholderLook{"请刷新重试", true},
          support::PlaceholderLook{"网络连接不好,请刷新重试", true}}},
        {"messageScreen",
         "user/message/get",
         {"暂无历史记录", std::nullopt, support::PlaceholderLook{"网络连接不好", true}}},
        {"invitations",
         "user/recommendProfit/get",
         {"您还没有邀请商家哦，快去邀请吧！", std::nullopt,
          support::PlaceholderLook{"网络连接不好", true}}},
    };
    return all;
}

class ListPlaceholdersTest : public AccountFixture,
                             public ::testing::WithParamInterface<std::tuple<int, QSize>> {
protected:
    void SetUp() override {
        setUpWindow(std::get<1>(GetParam()));
        // The base info answer gives the Mine tab a nickname, and the empty merchant answer keeps
        // the invitation screen's other request answered.
        peer->replyEnvelope("user/userBaseInfo/get", QJsonObject{{"nickName", "小王"}});
        peer->replyEnvelope("user/recommendProfit/mch/get", QJsonArray());
    }
    const ListCase& listCase() const { return cases().at(std::get<0>(GetParam())); }

    kit::ScrollView* open() {
        const QString name = listCase().name;
        if (name == "messageScreen")
            return push(new MyMessageListViewController)->tableView();
        if (name == "invitations")
            return push(new MyInvitationViewController)->collectionView;
        // The Mine tab's message page, under the tab's header and item strip.
        auto* tabs = new kit::TabBarController;
        auto* mine = new MineViewController;
        tabs->setViewControllers({new kit::ViewController, mine});
        navigation->pushViewController(tabs, false);
        tabs->setSelectedIndex(1);
        // Flushes the clock so the tab's screen is laid out before its Messages item is tapped.
        clock->flush();
        support::tap(mine->items.at(MineViewController::Messages));
        return mine->myMessageView->tableView();
    }
};

TEST_P(ListPlaceholdersTest, EmptyRefusedAndFailedListsShowTheirTextAndButton) {
    support::ListAnswers answers(peer.get(), listCase().path);
    answers.checkStates(open(), listCase().looks);
}

// Every case index is combined with every phone screen, and each run is named by case and screen.
INSTANTIATE_TEST_SUITE_P(EveryList, ListPlaceholdersTest,
                         ::testing::Combine(::testing::Range(0, int(cases().size())),
                                            support::phoneScreens()),
                         support::CaseAndScreenName<cases>());

} // namespace
