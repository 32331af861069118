// The shipping addresses ("user/userInfo/address/get", the first part of an input), then a tap
// on the last one, which opens its form.
#include "app/RootViewController.h"
#include "support/Harness.h"
#include "wallet/addresses/ShippingAddressListViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::logIn();
    fuzz::answer(QStringLiteral("user/userInfo/address/get"), fuzz::parts(data, size).value(0));
    auto* screen = new ShippingAddressListViewController;
    root->pushViewController(screen, false);
    fuzz::settle();
    kit::TableView* table = screen->tableView();
    // One row per address held and the row that adds one, never more.
    FUZZ_CHECK(table->numberOfRowsInSection(0) == screen->dataSouceArray().size() + 1);
    fuzz::walkLists(screen);
    if (!screen->dataSouceArray().isEmpty() && fuzz::choice(data, size, 0)) {
        table->delegate()->didSelectRowAtIndexPath(
            table, kit::IndexPath{0, int(screen->dataSouceArray().size()) - 1});
        fuzz::settle();
        fuzz::walkLists(fuzz::window());
    }
    fuzz::finish();
    return 0;
}
