#pragma once
// Ends the opening of the driving scene: 4 s after it starts it shows the on-screen driving
// controls and the siren and ambience sound, and removes its own object.
#include "engine/core/Component.h"
#include "game/levelplay/Gamplay.h"

namespace game {

class Customs : public engine::Component {
    ENGINE_COMPONENT(Customs, engine::Component)

    engine::Ref<Gamplay> gameplay; ///< the scene's controller, found when it starts

    void start() override;
    void cutscene();
};

} // namespace game
