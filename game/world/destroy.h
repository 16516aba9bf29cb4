#pragma once
// Removes its object 10 s of scaled time after it starts (effects, debris).
#include "engine/core/Component.h"

namespace game {

class destroy : public engine::Component {
    ENGINE_COMPONENT(destroy, engine::Component)

    void start() override;
};

} // namespace game
