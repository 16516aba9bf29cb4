#pragma once
// A zone in front of a speed camera: while the player's car is inside, the camera stops turning.
#include "engine/core/Component.h"

namespace game {

class Rotation_off : public engine::Component {
    ENGINE_COMPONENT(Rotation_off, engine::Component)

    engine::Ref<engine::GameObject> mytrigger; ///< a speed camera carrying SpeedCapture

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void setTurning(bool on);
};

} // namespace game
