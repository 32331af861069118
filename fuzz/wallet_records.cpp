// The wallet's record lists ("user/wallet/feedback/get", "user/wallet/consumRecord/get",
// "user/wallet/withdraw/get"): one kind per input, its first page, a next page pulled up and a
// pull-down that starts again.
#include "app/RootViewController.h"
#include "kit/CollectionView.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "ui/PagedRecordList.h"
#include "wallet/records/MyWalletDetailViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    const int kind = fuzz::choice(data, size, 0) ? 1 : fuzz::choice(data, size, 1) ? 2 : 3;
    fuzz::answer(MyWalletDetailViewController::pathForType(kind), fuzz::parts(data, size).value(0));
    QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
    auto* screen = new MyWalletDetailViewController;
    screen->setSelectType(kind);
    root->pushViewController(screen, false);
    fuzz::settle();

    // One card per record held, never more.
    const auto cardsMatch = [&] {
        return screen->collectionView->numberOfItemsInSection(0) == screen->records()->count();
    };
    FUZZ_CHECK(cardsMatch());
    fuzz::walkLists(screen);
    for (const bool isHeader : {false, true}) {
        screen->ruzazirRequestIsHeader(isHeader);
        screen->xiaofeiRequestIsHeader(isHeader);
        screen->TixianRequestIsHeader(isHeader);
        fuzz::settle();
        FUZZ_CHECK(cardsMatch());
        FUZZ_CHECK(screen->page() >= 1);
        fuzz::walkLists(screen);
    }
    QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
    fuzz::finish();
    return 0;
}
