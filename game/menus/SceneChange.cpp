/*
 * Gives buttons a reflected operation that switches straight to a scene by number.
 */
#include "game/menus/SceneChange.h"

#include "engine/core/World.h"

namespace game {

ENGINE_REFLECT(SceneChange) {
    r.op("ChangeScene", &SceneChange::ChangeScene);
}

void SceneChange::ChangeScene(int sceneNum) {
    world().loadScene(sceneNum);
}

} // namespace game
