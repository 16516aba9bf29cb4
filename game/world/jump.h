#pragma once
// Slow motion under a ramp in the template stunt levels: while its object (the player's car) is 40
// units or more below the ramp of the level being played, the game runs at half speed, and 3 s of
// scaled time after the last such frame at full speed again.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class jump : public engine::Component {
    ENGINE_COMPONENT(jump, engine::Component)

    /// How far below the ramp, so slow motion starts.
    static constexpr float kSlowBelow = 40.0f;

    float distance = 0.0f; ///< ramp height minus own height, this frame

    void update() override;

    /// The ramp of the laid stunt level: its child "Mission " + n, then "ramp", with n the level
    /// played; null (logged once) when the level has none.
    engine::GameObject* ramp();

private:
    engine::Routine backToFullSpeed();

    bool m_warned = false; ///< the missing ramp was logged
};

} // namespace game
