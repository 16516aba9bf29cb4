#pragma once
// The main game's cash text.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

/// Every frame writes "GoldAmount" in plain decimal into CashAmount.
class Coin_Amount : public engine::Component {
    ENGINE_COMPONENT(Coin_Amount, engine::Component)

    engine::Ref<engine::Text> CashAmount;

    void update() override;
};

} // namespace game
