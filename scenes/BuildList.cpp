#include "scenes/BuildList.h"

#include "engine/ui/UiSystem.h"
#include "scenes/TestGround.h"

namespace scenes {

std::vector<engine::SceneDef> buildList() {
    // Build index order. Index 0 is where every launch starts.
    return {
        {"TestGround", buildTestGround},
    };
}

void installSystems(engine::World& world) { world.addSystem(std::make_unique<engine::UiSystem>(world)); }

} // namespace scenes
