// The order lists ("user/order/get", the first part of an input): the unpaid orders, or, as the
// input chooses, the completed or the cancelled ones.
#include "app/RootViewController.h"
#include "support/Harness.h"
#include "wallet/orders/MyOrderYetCancelViewController.h"
#include "wallet/orders/WaitPayViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::logIn();
    fuzz::answer(QStringLiteral("user/order/get"), fuzz::parts(data, size).value(0));
    if (fuzz::choice(data, size, 0)) {
        auto* screen = new WaitPayViewController;
        root->pushViewController(screen, false);
        fuzz::settle();
        fuzz::pageThrough(screen->orderList(), screen);
    } else {
        auto* screen = new MyOrderYetCancelViewController;
        screen->setSelectType(fuzz::choice(data, size, 1)
                                  ? MyOrderYetCancelViewController::kCompleted
                                  : MyOrderYetCancelViewController::kCancelled);
        root->pushViewController(screen, false);
        fuzz::settle();
        fuzz::pageThrough(screen->orderList(), screen);
    }
    fuzz::finish();
    return 0;
}
