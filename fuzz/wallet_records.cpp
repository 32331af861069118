// The wallet's records, one kind chosen by the input: cashback ("user/wallet/feedback/get"),
// consumption ("user/wallet/consumRecord/get") or withdrawals ("user/wallet/withdraw/get"), all
// answered by the first part of an input.
#include "app/RootViewController.h"
#include "support/Harness.h"
#include "wallet/records/MyWalletDetailViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::logIn();
    const int type = 1 + int(fuzz::choice(data, size, 0)) + int(fuzz::choice(data, size, 1));
    fuzz::answer(MyWalletDetailViewController::pathForType(type), fuzz::parts(data, size).value(0));
    auto* screen = new MyWalletDetailViewController;
    screen->setSelectType(type);
    root->pushViewController(screen, false);
    fuzz::settle();
    fuzz::pageThrough(screen->records(), screen);
    fuzz::finish();
    return 0;
}
