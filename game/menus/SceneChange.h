#pragma once
// A button target that loads a scene of the build list by its index.
#include "engine/core/Component.h"

namespace game {

class SceneChange : public engine::Component {
    ENGINE_COMPONENT(SceneChange, engine::Component)

    /// Loads the scene at build index `sceneNum` directly; an index outside the build list is
    /// logged by the world and nothing changes.
    void ChangeScene(int sceneNum);
};

} // namespace game
