/*
 * Disables the SpeedCapture on mytrigger while a collider tagged Player is in the zone and enables
 * it on exit. The stay handler repeats the switch-off, so the camera stops again if one of several
 * player colliders leaves while another remains.
 */
#include "game/world/Rotation_off.h"

#include "engine/core/GameObject.h"
#include "game/levelplay/Links.h"
#include "game/world/SpeedCapture.h"

namespace game {

ENGINE_REFLECT(Rotation_off) {
    r.field("mytrigger", &Rotation_off::mytrigger);
}

void Rotation_off::setTurning(bool on) {
    // An empty mytrigger or an object without SpeedCapture makes this a no-op.
    if (auto* capture = mytrigger ? mytrigger->getComponent<SpeedCapture>() : nullptr) {
        capture->setEnabled(on);
    }
}

void Rotation_off::onTriggerEnter(engine::Collider& other) {
    if (links::objectOf(other).compareTag("Player")) {
        setTurning(false);
    }
}

void Rotation_off::onTriggerStay(engine::Collider& other) {
    if (links::objectOf(other).compareTag("Player")) {
        setTurning(false);
    }
}

void Rotation_off::onTriggerExit(engine::Collider& other) {
    if (links::objectOf(other).compareTag("Player")) {
        setTurning(true);
    }
}

} // namespace game
