/*
 * Copies the stored main-game cash into its text every frame, so a change needs no notification to
 * show.
 */
#include "game/state/Coin_Amount.h"

#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"

#include <string>

namespace game {

ENGINE_REFLECT(Coin_Amount) {
    r.field("CashAmount", &Coin_Amount::CashAmount);
}

void Coin_Amount::update() {
    if (CashAmount) {
        CashAmount->text = std::to_string(engine::Preferences::getInt(keys::GoldAmount, 0));
    }
}

} // namespace game
