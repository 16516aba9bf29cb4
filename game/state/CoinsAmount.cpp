#include "game/state/CoinsAmount.h"

#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"

#include <string>

namespace game {

ENGINE_REFLECT(CoinsAmount) {
    r.field("CashAmount", &CoinsAmount::CashAmount);
}

void CoinsAmount::start() {
    engine::Preferences::setInt(keys::GoldAmount, engine::Preferences::getInt(keys::GoldAmount, 0));
}

void CoinsAmount::update() {
    if (CashAmount) {
        CashAmount->text = std::to_string(engine::Preferences::getInt(keys::GoldAmount, 0));
    }
}

} // namespace game
