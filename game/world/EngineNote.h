#pragma once
// Feeds the car's speed to its engine sound, so the note rises as the car speeds up.
#include "engine/audio/EngineSound.h"
#include "engine/core/Component.h"
#include "engine/vehicle/CarController.h"

namespace game {

class EngineNote : public engine::Component {
    ENGINE_COMPONENT(EngineNote, engine::Component)
public:
    engine::Ref<engine::CarController> car; ///< the car whose speed is heard
    engine::Ref<engine::EngineSound> sound; ///< its engine sound

    void update() override;
};

} // namespace game
