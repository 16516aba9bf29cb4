/*
 * Reduces the car's motion to a yes or no in slides(), while setSliding() acts just when that
 * answer changes. A change switches smoke and trails together, and the start of a slide also
 * advances one counter, shared by the wheels, that picks the child trail to draw with. Disabling
 * the component takes the same path, so a slide in progress is ended properly.
 */
#include "game/world/SkidEffects.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/world/ScoreManager.h"

namespace game {

ENGINE_REFLECT(SkidEffects) {
    r.field("slideAngle", &SkidEffects::slideAngle);
    r.field("minSpeed", &SkidEffects::minSpeed);
    r.field("smoke", &SkidEffects::smoke);
    r.field("marks", &SkidEffects::marks);
}

bool SkidEffects::slides(const engine::Vec3& forward, const engine::Vec3& velocity, float kmh, bool grounded,
                         float handbrake, float slideAngle, float minSpeed) {
    // Written as a negated >= so that a NaN speed also counts as not sliding.
    if (!grounded || !(kmh >= minSpeed)) {
        return false;
    }
    // A locked rear axle skids in a straight line as much as in a turn.
    if (handbrake > 0.5f) {
        return true;
    }
    // With slideAngle 12, angles from 12 to 168 degrees slide: 5 is grip, 175 is plain reversing.
    const float angle = ScoreManager::driftAngle(forward, velocity);
    // Reversing is travel at ~180 degrees to the heading, not a slide.
    return angle >= slideAngle && angle <= 180.0f - slideAngle;
}

void SkidEffects::update() {
    const auto* car = gameObject().getComponent<engine::CarController>();
    const auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (car == nullptr || body == nullptr) {
        setSliding(false);
        return;
    }
    setSliding(slides(transform().forward(), body->velocity(), car->speed(), car->isGrounded(),
                      car->handbrakeInput, slideAngle, minSpeed));
}

void SkidEffects::onDisable() {
    setSliding(false);
}

void SkidEffects::setSliding(bool sliding) {
    // Without this return, each frame of a slide would take another trail and clear it.
    if (sliding == m_sliding) {
        return;
    }
    m_sliding = sliding;
    for (const engine::Ref<engine::ParticleSystem>& s : smoke) {
        if (!s) {
            continue;
        }
        if (sliding) {
            s->play();
        } else {
            s->stop();
        }
    }
    // Stopping leaves the index alone, so it ends the same trail that the start switched on.
    if (sliding) {
        ++m_markIndex;
    }
    for (const engine::Ref<engine::GameObject>& wheel : marks) {
        if (!wheel || wheel->childCount() == 0) {
            continue;
        }
        // Wheels may have different numbers of children: index 4 picks child 1 of 3, or child 0 of
        // 2. The index is at least 0 here, because the first change of state is the start of a
        // slide.
        const size_t n = wheel->childCount();
        auto* trail =
            wheel->child(static_cast<size_t>(m_markIndex) % n)->getComponent<engine::TrailRenderer>();
        if (trail == nullptr) {
            continue;
        }
        if (sliding) {
            // The oldest mark of this tyre gives way to the new one.
            trail->clear();
        }
        trail->emitting = sliding;
    }
}

} // namespace game
