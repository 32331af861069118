/*
 * Runs one placeholder check for each wallet list at each phone screen size. cases() holds a
 * static table of ListCase rows. Each row gives the request path the screen loads from, a factory
 * for the screen and an accessor for its scrolling list. Each test parameter pairs an index into
 * that table with a window size. ListAnswers serves the path's answers, and checkStates walks the
 * list through its states and compares the placeholder with the expected texts.
 */
#include "WalletFixture.h"

#include "kit/lists/CollectionView.h"
#include "support/ListPlaceholder.h"
#include "support/PhoneScreens.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/comments/YetCommentViewController.h"
#include "wallet/orders/MyOrderYetCancelViewController.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/records/MyWalletDetailViewController.h"

namespace {

// Each list of the wallet side, as its screen shows it, with the texts its placeholder gives for
// an empty list and after a failed request (none: a failure leaves the placeholder as it is).
struct ListCase {
    // CaseAndScreenName uses this to name each test instance.
    const char* name;
    // Three order lists share one path and differ only in screen type and kind.
    const char* path;
    std::function<kit::ViewController*()> open;
    std::function<kit::ScrollView*(kit::ViewController*)> list;
    QString emptyText;
    QString failureText;
};

// The kind picks which records load: 1 for cashback, 2 for consumption and 3 for withdrawals, as
// the table pairs them.
kit::ViewController* records(int kind) {
    auto* screen = new MyWalletDetailViewController;
    screen->setSelectType(kind);
    return screen;
}
// Records screens show a collection grid, not a table. The cast relies on open having built a
// MyWalletDetailViewController.
kit::ScrollView* recordGrid(kit::ViewController* screen) {
    return static_cast<MyWalletDetailViewController*>(screen)->collectionView;
}
kit::ViewController* orders(int kind, const QString& title) {
    auto* screen = new MyOrderYetCancelViewController;
    screen->setOrderTitle(title);
    screen->setSelectType(kind);
    return screen;
}
// The same rule applies here: Screen must be the type that the row's open built.
template <class Screen> kit::ScrollView* tableOf(kit::ViewController* screen) {
    return static_cast<Screen*>(screen)->tableView();
}

const QList<ListCase>& cases() {
    // This static is built on the first call, including the call that sizes the Range below. Every
    // test then shares it.
    static const QList<ListCase> all = {
        {"cashback", "user/wallet/feedback/get", [] { return records(1); }, recordGrid,
         "暂无历史记录", "网络连接不好"},
        {"consumption", "user/wallet/consumRecord/get", [] { return records(2); }, recordGrid,
         "暂无历史记录", "网络连接不好"},
        {"withdrawals", "user/wallet/withdraw/get", [] { return records(3); }, recordGrid,
         "暂无历史记录", "网络连接不好"},
        {"unpaid", "user/order/get", [] { return new WaitPayViewController; },
         tableOf<WaitPayViewController>, "暂无历史记录", "网络连接不好"},
        {"cancelled", "user/order/get",
         [] { return orders(MyOrderYetCancelViewController::kCancelled, "已取消"); },
         tableOf<MyOrderYetCancelViewController>, "暂无历史记录", "网络连接不好"},
        {"completed", "user/order/get",
         [] { return orders(MyOrderYetCancelViewController::kCompleted, "已完成"); },
         tableOf<MyOrderYetCancelViewController>, "暂无历史记录", "网络连接不好"},
        {"waitingComments", "user/comment/userWaitingComments/get",
         [] { return new WaitCommentViewController; }, tableOf<WaitCommentViewController>,
         "亲，暂无历史记录", ""},
        {"ownComments", "user/comment/userComments/get",
         [] { return new YetCommentViewController; }, tableOf<YetCommentViewController>,
         "暂无历史记录", "网络连接不好"},
    };
    return all;
}

class ListPlaceholdersTest : public WalletFixture,
                             public ::testing::WithParamInterface<std::tuple<int, QSize>> {
protected:
    // Replaces the fixture's window size with this parameter's screen size.
    QSize windowSize() const override { return std::get<1>(GetParam()); }
    const ListCase& listCase() const { return cases().at(std::get<0>(GetParam())); }
};

TEST_P(ListPlaceholdersTest, EmptyRefusedAndFailedListsShowTheirTextAndButton) {
    support::ListAnswers answers(peer.get(), listCase().path);
    kit::ViewController* screen = push(listCase().open());
    support::PlaceholderLooks looks{listCase().emptyText, std::nullopt, std::nullopt};
    // An empty failure text leaves the failed state unchecked, which is the case for the
    // waiting-comments list.
    if (!listCase().failureText.isEmpty())
        looks.failed = support::PlaceholderLook{listCase().failureText, true};
    answers.checkStates(listCase().list(screen), looks);
}

// The Range covers every row of cases(), and Combine crosses each row with every screen from
// phoneScreens.
INSTANTIATE_TEST_SUITE_P(EveryList, ListPlaceholdersTest,
                         ::testing::Combine(::testing::Range(0, int(cases().size())),
                                            support::phoneScreens()),
                         support::CaseAndScreenName<cases>());

} // namespace
