#include "app/ContentReloadKey.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace app {

void ContentReloadKey::beginFrame(engine::World& world) {
    if (!engine::Input::current().getKeyDown(SDLK_F5)) {
        return;
    }
    const int changed = engine::content::ContentLibrary::reload();
    engine::log().info("content: F5 read {} changed file(s) again; rebuilding '{}'", changed,
                       world.activeSceneName());
    // Rebuilt even when nothing changed: a designer who pressed the key wants to see the level anew.
    world.reloadActiveScene();
}

} // namespace app
