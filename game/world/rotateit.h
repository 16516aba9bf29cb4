#pragma once
// A slow spinner: turns its object about the world vertical by one degree per second of scaled time.
#include "engine/core/Component.h"

namespace game {

class rotateit : public engine::Component {
    ENGINE_COMPONENT(rotateit, engine::Component)

    void update() override;
};

} // namespace game
