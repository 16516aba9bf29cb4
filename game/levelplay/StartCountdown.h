#pragma once
// The start countdown of a stunt level: whole seconds counting down on a text, then "GO!".
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class StartCountdown : public engine::Component {
    ENGINE_COMPONENT(StartCountdown, engine::Component)
public:
    float seconds = 5.0f;            ///< counted from on every showing
    engine::Ref<engine::Text> label; ///< where the count shows
    float remaining = 0.0f;          ///< seconds left

    void onEnable() override;
    void update() override;

private:
    void show();
};

} // namespace game
