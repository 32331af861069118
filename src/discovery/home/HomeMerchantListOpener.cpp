/*
 * Pushes a new detail screen for the merchant, animated, on the given screen's own navigation
 * controller; with no screen, no merchant or no navigation controller it does nothing.
 */
#include "discovery/home/HomeMerchantListOpener.h"

#include "discovery/home/HomeBannerModel.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "kit/screens/NavigationController.h"

namespace HomeMerchantListOpener {

void openMerchantDetail(kit::ViewController* from, std::shared_ptr<HomeBannerModel> merchant) {
    if (!from || !merchant)
        return;
    kit::NavigationController* navigation = from->navigationController();
    if (!navigation)
        return;
    auto* detail = new BussessDetailViewController;
    detail->setModel(std::move(merchant));
    navigation->pushViewController(detail, true);
}

} // namespace HomeMerchantListOpener
