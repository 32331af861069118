// The customer's comments: the consumptions waiting for one
// ("user/comment/userWaitingComments/get") with a comment written on the first
// ("user/comment/add"), or the customer's own comments ("user/comment/userComments/get");
// first page, next page, reload.
#include "app/RootViewController.h"
#include "kit/text/TextView.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "ui/PagedRecordList.h"
#include "wallet/comments/CommentViewController.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/comments/YetCommentViewController.h"

namespace {

// The table must show exactly one row in section 0 per record of the screen's list. This is
// checked after the first load and after each pull.
template <class Screen> bool rowsMatch(Screen* screen) {
    return screen->tableView()->numberOfRowsInSection(0) == screen->recordList()->count();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    // Parts 0–2 answer the three paths in turn. A part missing from the input answers with an
    // empty body, since QList::value returns a default for out-of-range indexes.
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("user/comment/userWaitingComments/get"), parts.value(0));
    fuzz::answer(QStringLiteral("user/comment/userComments/get"), parts.value(1));
    fuzz::answer(QStringLiteral("user/comment/add"), parts.value(2));
    // The session is signed in with a token before any screen is pushed.
    QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
    QVBUserInfo::shareUserInfos()->setToken(QStringLiteral("token"));

    // The input's first choice picks between the two screens. Each branch ends with finish and
    // returns.
    if (fuzz::choice(data, size, 0)) {
        auto* screen = new YetCommentViewController;
        root->pushViewController(screen, false);
        fuzz::settle();
        FUZZ_CHECK(rowsMatch(screen));
        fuzz::walkLists(screen);
        fuzz::pullUpThenDown(screen->tableView(), screen, [&] { return rowsMatch(screen); });
        fuzz::finish();
        return 0;
    }

    auto* screen = new WaitCommentViewController;
    root->pushViewController(screen, false);
    fuzz::settle();
    FUZZ_CHECK(rowsMatch(screen));
    fuzz::walkLists(screen);
    // The comment form is opened only when the list has a first record and the input's second
    // choice says so.
    if (auto record = screen->recordList()->itemAt<WaitCommentModel>(0);
        record && fuzz::choice(data, size, 1)) {
        screen->openComment(record);
        fuzz::settle();
        // The cast makes sure the text is filled and submitted only if the comment form is
        // actually on top.
        if (auto* writing = qobject_cast<CommentViewController*>(root->topViewController())) {
            writing->textView->setPlainText(QStringLiteral("好"));
            // Submits a one-character comment, which part 2 answers.
            writing->sure_btn();
            fuzz::settle();
        }
        fuzz::walkLists(root);
    }
    fuzz::pullUpThenDown(screen->tableView(), screen, [&] { return rowsMatch(screen); });
    fuzz::finish();
    return 0;
}
