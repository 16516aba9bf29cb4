#pragma once
// A spinner driven by a curve: each frame the object's yaw moves on by curve(time) × speed degrees,
// with pitch and roll held at zero.
#include "engine/core/Component.h"
#include "engine/render/AnimationCurve.h"

namespace game {

class Rotator : public engine::Component {
    ENGINE_COMPONENT(Rotator, engine::Component)

    engine::AnimationCurve curve; ///< yaw offset in degrees over time
    float speed = 1.0f;           ///< scale of the curve
    float time = 0.0f;            ///< seconds of scaled time accumulated

    void update() override;
};

} // namespace game
