/*
 * Reads the angles once at the start and afterwards writes all three each frame, overriding turns
 * made by other code.
 */
#include "game/world/Rotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

ENGINE_REFLECT(Rotate) {
    r.field("angle", &Rotate::angle);
}

void Rotate::start() {
    angle = transform().eulerAngles();
}

void Rotate::update() {
    angle.y += 100.0f * engine::Time::deltaTime();
    transform().setEulerAngles(angle);
}

} // namespace game
