#pragma once
// The level-list screens' cash text.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

/// While enabled, refreshes `CashText` with the stored "Cash" whenever GamePlayDataManager raises
/// onPurchaseCar (the int it carries is ignored), and once each time it is enabled.
class cashUpdate : public engine::Component {
    ENGINE_COMPONENT(cashUpdate, engine::Component)

    engine::Ref<engine::Text> CashText;

    void onEnable() override;
    void onDisable() override;
    /// Writes "Cash" in plain decimal into CashText.
    void refresh(int ignored);

private:
    int m_subscription = 0;
};

} // namespace game
