#pragma once
// Registration of the game's component kinds and the hooks its lower folders leave open.

namespace game {

/// Registers every component kind under game/ with engine::TypeRegistry. Call once at start, before
/// any kind is looked up by name (app::registerAll does it); a second call changes nothing.
void registerGameKinds();

/// Installs the hooks a lower folder calls up through: VT_SaveData::showAd asks the ad manager
/// (AdCalls::showAdBetweenScreens) for its interstitial.
void installGameHooks();

} // namespace game
