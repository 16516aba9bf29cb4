#include "scenes/BuildList.h"

#include "engine/ads/AdsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/UiSystem.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TestGround.h"

namespace scenes {

std::vector<engine::SceneDef> buildList() {
    // Build index order. Index 0 is where every launch starts; the splash moves on to index 1.
    // The driving scene "Gameplay" goes after the loading screen; the test ground stays last.
    return {
        {"VT_Splash", buildSplash},
        {"MainMenu", buildMainMenu},
        {"LoadingScene", buildLoadingScene},
        {"TestGround", buildTestGround},
    };
}

void installSystems(engine::World& world) {
    world.addSystem(std::make_unique<engine::PhysicsWorld>());
    world.addSystem(std::make_unique<engine::UiSystem>(world));
    world.addSystem(std::make_unique<engine::WebRequest::System>());
    world.addSystem(std::make_unique<engine::AdsSystem>());
}

} // namespace scenes
