// The pages of a merchant's comments ("mch/comment"): the first page, a second one pulled up,
// and a pull-down that starts again.
#include "app/RootViewController.h"
#include "discovery/merchant/BussessAllCommentViewController.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::answer(QStringLiteral("mch/comment"), fuzz::parts(data, size).value(0));
    auto* screen = new BussessAllCommentViewController;
    screen->setCode(QStringLiteral("M0001"));
    root->pushViewController(screen, false);
    fuzz::settle();

    kit::TableView* table = screen->tableView();
    // One row per comment held, never more.
    const auto rowsMatch = [&] {
        return table->numberOfRowsInSection(0) == screen->numberOfRowsInSection(table, 0);
    };
    FUZZ_CHECK(rowsMatch());
    fuzz::walkLists(screen);
    fuzz::pullUpThenDown(table, screen, rowsMatch);
    fuzz::finish();
    return 0;
}
