#pragma once
// The main game's cash text.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/state/CountingFigure.h"

namespace game {

/// Shows "GoldAmount" in plain decimal in CashAmount: the balance as it is when shown, then a
/// change counted up or down to the new figure over CountingFigure::kSeconds of real time.
class Coin_Amount : public engine::Component {
    ENGINE_COMPONENT(Coin_Amount, engine::Component)

    engine::Ref<engine::Text> CashAmount;

    void onEnable() override;
    void update() override;

private:
    CountingFigure m_figure;
};

} // namespace game
