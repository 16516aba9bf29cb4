// showAd of the template save data belongs with the ad manager, whose decision it shares.
#include "game/ads/AdCalls.h"
#include "game/state/VT_SaveData.h"

namespace game {

void VT_SaveData::showAd() {
    AdCalls::showAdBetweenScreens();
}

} // namespace game
