/*
 * Reads the yaw back from the transform each frame, so turns made by other code are kept; a curve
 * value of 2 at speed 1.5 adds 3 degrees.
 */
#include "game/world/Rotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

ENGINE_REFLECT(Rotator) {
    r.field("curve", &Rotator::curve);
    r.field("speed", &Rotator::speed);
    r.field("time", &Rotator::time);
}

void Rotator::update() {
    time += engine::Time::deltaTime();
    const float yaw = transform().eulerAngles().y + curve.evaluate(time) * speed;
    transform().setEulerAngles({0.0f, yaw, 0.0f});
}

} // namespace game
