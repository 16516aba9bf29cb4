#pragma once
// Keeps a toggle's look in step: while it is on its own image hides and its first child shows.
#include "engine/core/Component.h"

namespace game {

class slowmoacript : public engine::Component {
    ENGINE_COMPONENT(slowmoacript, engine::Component)

    engine::Ref<engine::GameObject> button1; ///< carries a Toggle and an Image

    void update() override;
};

} // namespace game
