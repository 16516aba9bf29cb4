#include "game/state/cashUpdate.h"

#include "engine/prefs/Preferences.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"

#include <string>

namespace game {

ENGINE_REFLECT(cashUpdate) {
    r.field("CashText", &cashUpdate::CashText);
    r.op("refresh", &cashUpdate::refresh);
}

void cashUpdate::onEnable() {
    m_subscription = GamePlayDataManager::onPurchaseCar().add([this](int v) { refresh(v); });
    // A screen shown after the last announcement (a purchase made on another screen) shows the
    // balance as it is, not as it was when the screen was last open.
    refresh(0);
}

void cashUpdate::onDisable() {
    GamePlayDataManager::onPurchaseCar().remove(m_subscription);
    m_subscription = 0;
}

void cashUpdate::refresh(int /*ignored*/) {
    if (CashText) {
        CashText->text = std::to_string(engine::Preferences::getInt(keys::Cash, 0));
    }
}

} // namespace game
