/*
 * Registers the showroom records with the engine's reflection, field by field under their member
 * names, and carries out the panel switch that ScreenSwitch describes. A field added to one of
 * these structs needs its own line here to be reflected.
 */
#include "game/garage/PlayerAttributes.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REFLECT_RECORD(PlayerAttributes) {
    r.field("playerID", &PlayerAttributes::playerID);
    r.field("PlayerObject", &PlayerAttributes::PlayerObject);
    r.field("Speed", &PlayerAttributes::Speed);
    // Showroom::easeBars feeds this value to Handling_Bar, so changing it moves the handling bar.
    r.field("Health", &PlayerAttributes::Health);
    r.field("Acceleration", &PlayerAttributes::Acceleration);
    r.field("Locked", &PlayerAttributes::Locked);
    r.field("UnlockThroughGems", &PlayerAttributes::UnlockThroughGems);
    r.field("UnlockThroughWatchVideo", &PlayerAttributes::UnlockThroughWatchVideo);
    r.field("UnlockThroughCoins", &PlayerAttributes::UnlockThroughCoins);
    r.field("CoinsPrice", &PlayerAttributes::CoinsPrice);
}

ENGINE_REFLECT_RECORD(Selection_Elements) {
    r.field("LoadingScreen", &Selection_Elements::LoadingScreen);
    r.field("Speed_Bar", &Selection_Elements::Speed_Bar);
    r.field("Handling_Bar", &Selection_Elements::Handling_Bar);
    r.field("Acceleration_Bar", &Selection_Elements::Acceleration_Bar);
    r.field("PlayBtn", &Selection_Elements::PlayBtn);
    r.field("BuyButton", &Selection_Elements::BuyButton);
    r.field("buywithGems", &Selection_Elements::buywithGems);
    r.field("buywithWatchVideo", &Selection_Elements::buywithWatchVideo);
    r.field("NextBtn", &Selection_Elements::NextBtn);
    r.field("PrevBtn", &Selection_Elements::PrevBtn);
    r.field("playerPrice", &Selection_Elements::playerPrice);
    r.field("priceObject", &Selection_Elements::priceObject);
    r.field("customizedButton", &Selection_Elements::customizedButton);
}

ENGINE_REFLECT_RECORD(ScreenSwitch) {
    r.field("show", &ScreenSwitch::show);
    r.field("hide", &ScreenSwitch::hide);
}

// The order decides what happens to a panel named in both lists: it is activated first and
// deactivated second, so it ends hidden. Empty lists are fine and change nothing.
void ScreenSwitch::raise() const {
    for (const auto& o : show) {
        if (o) {
            o->setActive(true);
        }
    }
    for (const auto& o : hide) {
        if (o) {
            o->setActive(false);
        }
    }
}

} // namespace game
