#pragma once
// The water hazard of the template driving scene: a "Water" volume entering its trigger ends the
// run (the player car goes, time stops, the failure panel shows), or in the test drive goes back to
// the menu with the car chosen before the drive.
#include "engine/core/Component.h"

namespace game {

class respawn : public engine::Component {
    ENGINE_COMPONENT(respawn, engine::Component)

    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
