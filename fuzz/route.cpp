// The route service's answer ("route/driving"): the driving route from the configured position
// to a merchant, drawn on the merchant's map.
#include "app/RootViewController.h"
#include "discovery/map/BussessMapViewController.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::answer(QStringLiteral("route/driving"), fuzz::parts(data, size).value(0));
    auto merchant = std::make_shared<BussessDetailModel>();
    merchant->name = QStringLiteral("蜀香园");
    merchant->address = QStringLiteral("成都市锦江区春熙路 1 号");
    root->pushViewController(
        BussessMapViewController::screenForMerchant(30.6581, 104.0805, merchant), false);
    fuzz::settle();
    fuzz::walkLists(fuzz::window());
    fuzz::finish();
    return 0;
}
