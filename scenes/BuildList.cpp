#include "scenes/BuildList.h"

#include "engine/audio/AudioListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/VT_SaveData.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelListEndless.h"
#include "scenes/LevelListScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TestGround.h"
#include "scenes/VtGameplayScene.h"
#include "scenes/VtGarageScene.h"
#include "scenes/VtLevelSelectionScene.h"
#include "scenes/VtMainMenuScene.h"

#include <map>
#include <memory>

namespace scenes {

std::vector<engine::SceneDef> buildList() {
    // Build index order. Index 0 is where every launch starts; the splash moves on to index 1.
    // The driving scene "Gameplay" goes after the loading screen; the test ground keeps its index
    // and the template screen set follows the main game's scenes.
    return {
        {"VT_Splash", buildSplash},
        {"MainMenu", buildMainMenu},
        {"LoadingScene", buildLoadingScene},
        {"Gameplay", buildGameplay},
        {"TestGround", buildTestGround},
        {"VT_MainMenu", buildVtMainMenu},
        {"VT_PlayerSelection", buildVtPlayerSelection},
        {"VT_LevelSelection", buildVtLevelSelection},
        {"VT_Gameplay", buildVtGameplay},
        {"GamePlay", buildLevelListGameplay},
        {"EndlessMode", buildLevelListEndless},
    };
}

namespace {

/// A mesh collider added without a mesh (a loose prop knocked over) takes the mesh its object
/// draws. Converted once per drawn mesh and shared, as the meshes themselves are.
std::shared_ptr<const engine::CollisionMesh> drawnMesh(const engine::GameObject& object) {
    struct Entry {
        std::weak_ptr<engine::Mesh> drawn; ///< checked, so a new mesh at a freed one's address misses
        std::weak_ptr<const engine::CollisionMesh> collision;
    };
    static std::map<const engine::Mesh*, Entry> cache;
    const auto* renderer = object.getComponent<engine::MeshRenderer>();
    if (renderer == nullptr || !renderer->mesh) {
        return nullptr;
    }
    Entry& entry = cache[renderer->mesh.get()];
    if (entry.drawn.lock() == renderer->mesh) {
        if (auto hit = entry.collision.lock()) {
            return hit;
        }
    }
    auto mesh = std::make_shared<engine::CollisionMesh>();
    mesh->vertices = renderer->mesh->vertices;
    mesh->indices = renderer->mesh->indices;
    entry = {renderer->mesh, mesh};
    return mesh;
}

} // namespace

void installHooks() {
    engine::MeshCollider::setMeshSource(drawnMesh);
    // The template screens' volume setting is the master volume of the whole game.
    game::VT_SaveData::setMasterVolumeHook([](float volume) { engine::AudioListener::setVolume(volume); });
}

} // namespace scenes
