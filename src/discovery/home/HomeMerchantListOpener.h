#pragma once

#include <memory>

class HomeBannerModel;

namespace kit {
class ViewController;
}

namespace HomeMerchantListOpener {

// Pushes the merchant's detail screen on the root navigation stack, animated.
void openMerchantDetail(kit::ViewController* from, std::shared_ptr<HomeBannerModel> merchant);

} // namespace HomeMerchantListOpener
