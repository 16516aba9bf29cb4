#pragma once
// The main game's cash text that also makes sure the cash key exists.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/state/CountingFigure.h"

namespace game {

/// When it starts, writes "GoldAmount" back with its current value (so the key exists from then
/// on); shows it in plain decimal in CashAmount as Coin_Amount does, counting to each new figure.
class CoinsAmount : public engine::Component {
    ENGINE_COMPONENT(CoinsAmount, engine::Component)

    engine::Ref<engine::Text> CashAmount;

    void start() override;
    void onEnable() override;
    void update() override;

private:
    CountingFigure m_figure;
};

} // namespace game
