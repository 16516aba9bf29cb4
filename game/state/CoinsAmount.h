#pragma once
// The main game's cash text that also makes sure the cash key exists.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

/// When it starts, writes "GoldAmount" back with its current value (so the key exists from then
/// on); every frame writes it in plain decimal into CashAmount.
class CoinsAmount : public engine::Component {
    ENGINE_COMPONENT(CoinsAmount, engine::Component)

    engine::Ref<engine::Text> CashAmount;

    void start() override;
    void update() override;
};

} // namespace game
