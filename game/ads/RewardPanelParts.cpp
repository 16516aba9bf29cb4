/*
 * Forwards a claim's ad request to the live manager and converts claim times to and from text,
 * with the default time point standing for no claim.
 */
#include "game/ads/RewardPanelParts.h"

#include "engine/core/Log.h"
#include "engine/prefs/DateTimeText.h"
#include "game/ads/AdCalls.h"

namespace game::reward_panel {

bool requestAd(std::string_view reward, std::string_view panel) {
    AdCalls* manager = AdCalls::instance.get();
    if (manager == nullptr) {
        engine::log().info("{}: no ad manager; no ad for '{}'", panel, reward);
        return false;
    }
    manager->RewardVideo(std::string(reward));
    // The request itself returns nothing here, so the answer is the manager's static flag, which
    // must be read after the call.
    return AdCalls::isadactivated;
}

std::string timeText(std::chrono::system_clock::time_point t) {
    return t == std::chrono::system_clock::time_point{} ? std::string() : engine::encodeDateTime(t);
}

void readTime(std::string_view text, std::chrono::system_clock::time_point& out) {
    if (const auto t = engine::decodeDateTime(text)) {
        out = *t;
    }
}

} // namespace game::reward_panel
