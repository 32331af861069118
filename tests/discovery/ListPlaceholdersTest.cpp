/*
 * Runs the placeholder checks for two list screens at every phone size that support::phoneScreens
 * yields. Each fixture overrides windowSize with the current parameter, so the fixture's window
 * opens at that size. support::ListAnswers is bound to the peer and one list path. It drives the
 * list through empty, refused and failed answers and compares what the table view shows with the
 * expected look for each, where std::nullopt means nothing is shown.
 */
#include "DetailFixture.h"
#include "InformationFixture.h"

#include "discovery/merchant/BussessAllCommentViewController.h"
#include "kit/lists/TableView.h"
#include "kit/screens/TabBarController.h"
#include "support/ListPlaceholder.h"
#include "support/PhoneScreens.h"

namespace {

class AllCommentsPlaceholderTest : public DetailFixture,
                                   public ::testing::WithParamInterface<QSize> {
protected:
    // GetParam is the size of the current instantiation, so every size gets a window of its own.
    QSize windowSize() const override { return GetParam(); }
};

TEST_P(AllCommentsPlaceholderTest, EmptyRefusedAndFailedListsShowTheirTextAndButton) {
    support::ListAnswers answers(peer.get(), QStringLiteral("mch/comment"));
    auto* screen = new BussessAllCommentViewController;
    screen->setCode(QStringLiteral("M100"));
    push(screen);
    // The three looks are in the order empty, refused, failed. The empty list shows its text, a
    // refusal shows nothing, and a failure shows the network text with the flag set for its
    // button.
    answers.checkStates(screen->tableView(), {QStringLiteral("暂无历史记录"), std::nullopt,
                                              support::PlaceholderLook{"网络连接不好", true}});
}

// ScreenName gives each instantiation a readable name taken from its size.
INSTANTIATE_TEST_SUITE_P(EverySize, AllCommentsPlaceholderTest, support::phoneScreens(),
                         support::ScreenName());

class NewsPlaceholderTest : public InformationTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize windowSize() const override { return GetParam(); }
};

// The news tab as the app shows it, above the tab bar, without banners: only the empty list
// shows anything; refusals and failures leave it as it is.
TEST_P(NewsPlaceholderTest, AnEmptyTabShowsItsTextAndRefusalsAndFailuresLeaveIt) {
    support::ListAnswers answers(peer.get(), kListPath);
    // The banner path is answered with an empty array, so the news screen is laid out without
    // banners.
    peer->replyEnvelope(kBannerPath, QJsonArray());
    screen = new InformationViewController;
    auto* tabs = new kit::TabBarController;
    tabs->setViewControllers({new kit::NavigationController(screen)});
    window->setContent(tabs);
    // Flushing lets the first list request go out and settle before checkStates starts counting
    // states.
    clock->flush();
    // The lambda calls alldetailReqest(true) on the screen, so checkStates has an action that asks
    // for the list again for each state.
    answers.checkStates(screen->tableView(),
                        {QStringLiteral("暂时没有数据"), std::nullopt, std::nullopt},
                        [this] { screen->alldetailReqest(true); });
}

INSTANTIATE_TEST_SUITE_P(EverySize, NewsPlaceholderTest, support::phoneScreens(),
                         support::ScreenName());

} // namespace
