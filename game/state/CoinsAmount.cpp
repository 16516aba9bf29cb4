#include "game/state/CoinsAmount.h"

#include "engine/core/Time.h"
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

void CoinsAmount::onEnable() {
    m_figure = CountingFigure();
}

void CoinsAmount::update() {
    // Real time: the count runs on while a photo or a dialogue holds the game clock still.
    const int gold = engine::Preferences::getInt(keys::GoldAmount, 0);
    if (m_figure.advance(gold, engine::Time::unscaledDeltaTime()) && CashAmount) {
        CashAmount->text = std::to_string(m_figure.shown());
    }
}

} // namespace game
