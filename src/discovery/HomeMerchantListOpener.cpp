/*
 * Opens a merchant's detail screen from a list screen.
 */
#include "discovery/HomeMerchantListOpener.h"

#include "discovery/BussessDetailViewController.h"
#include "discovery/HomeBannerModel.h"
#include "kit/NavigationController.h"

namespace HomeMerchantListOpener {

void openMerchantDetail(kit::ViewController* from, std::shared_ptr<HomeBannerModel> merchant) {
    // Nothing happens without a source screen, a merchant or a navigation stack to push onto; the
    // detail screen is pushed with animation.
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
