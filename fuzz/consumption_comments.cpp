// The customer's comments on consumptions (the first part of an input): those waiting for a
// comment ("user/comment/userWaitingComments/get") or, as the input chooses, those written
// ("user/comment/userComments/get").
#include "app/RootViewController.h"
#include "support/Harness.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/comments/YetCommentViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::logIn();
    const QByteArray part = fuzz::parts(data, size).value(0);
    fuzz::answer(QStringLiteral("user/comment/userWaitingComments/get"), part);
    fuzz::answer(QStringLiteral("user/comment/userComments/get"), part);
    if (fuzz::choice(data, size, 0)) {
        auto* screen = new WaitCommentViewController;
        root->pushViewController(screen, false);
        fuzz::settle();
        fuzz::pageThrough(screen->recordList(), screen);
    } else {
        auto* screen = new YetCommentViewController;
        root->pushViewController(screen, false);
        fuzz::settle();
        fuzz::pageThrough(screen->recordList(), screen);
    }
    fuzz::finish();
    return 0;
}
