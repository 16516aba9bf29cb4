#pragma once
// The banner sizes the ad manager's scene chooses from.

namespace game {

/// Size of the ad manager's banners (`AdCalls::_bannerType`).
enum class AdSizes {
    Banner = 0,      ///< the network's standard banner
    SmartBanner = 1, ///< the network's full-width banner
};

} // namespace game
