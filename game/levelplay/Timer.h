#pragma once
// A free-standing clock: starts by itself, counts down from 120 s in whole seconds of scaled game
// time and ends on "GameOver...!". It fails nothing.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class Timer : public engine::Component {
    ENGINE_COMPONENT(Timer, engine::Component)

    float counttimer = 120.0f;         ///< seconds left
    engine::Ref<engine::Text> UITimer; ///< the clock text, minutes ":" seconds, unpadded

    void start() override;
    /// One tick: shows the time and schedules the next 1 s later; below zero shows "GameOver...!".
    void countdownimer();
};

} // namespace game
