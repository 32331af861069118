// The pages of the user's messages ("user/message/get") on their own screen: the first page, a
// second one pulled up, and a pull-down that starts again.
#include "account/messages/MessageTable.h"
#include "account/messages/MyMessageListViewController.h"
#include "app/RootViewController.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::answer(QStringLiteral("user/message/get"), fuzz::parts(data, size).value(0));
    QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
    auto* screen = new MyMessageListViewController;
    root->pushViewController(screen, false);
    fuzz::settle();

    kit::TableView* table = screen->tableView();
    // One row per message held, never more.
    const auto rowsMatch = [&] {
        return table->numberOfRowsInSection(0) == screen->messages()->list()->count();
    };
    FUZZ_CHECK(rowsMatch());
    fuzz::walkLists(screen);
    fuzz::pullUpThenDown(table, screen, rowsMatch);
    QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
    fuzz::finish();
    return 0;
}
