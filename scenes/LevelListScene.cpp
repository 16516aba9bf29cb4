/*
 * Builds the driving scene in three queued steps that share one Parts record. The first lays out
 * the hidden levels with their start points and the controller, and settles which level is shown;
 * the second makes the chase camera, the effects and the end camera; the third builds the driving
 * screen. The order matters, because the chase camera needs the chosen level's start, the end
 * camera looks inside that level, and the screen is built against the controller.
 */
#include "scenes/LevelListScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneBuild.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/levelplay/GameManager.h"
#include "game/state/Keys.h"
#include "game/world/ParticleManager.h"
#include "scenes/LevelListCourse.h"
#include "scenes/LevelListDriving.h"

#include <fmt/format.h>
#include <memory>

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using namespace levellist;

namespace {

struct Parts {
    engine::World* world = nullptr;
    std::vector<Level> levels;
    int shown = 0; ///< the level the controller will show ("LevelSelected" as it reads it)
    GameObject* controller = nullptr;
    game::GameManager* game = nullptr;
    GameObject* camera = nullptr;
};

/// Confetti over the camera's view: whatever way the finish faces, the player sees it.
GameObject* buildCelebration(engine::World& w, GameObject* camera) {
    GameObject* o = w.createObject("LevelParticles", camera);
    o->transform().setLocalPosition({0.0f, 4.0f, 9.0f});
    o->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* p = o->addComponent<engine::ParticleSystem>();
    p->duration = 2.0f;
    // 90 particles a second living 2.2 seconds settle at about 198 alive, within the cap of 300.
    p->rateOverTime = 90.0f;
    p->startLifetime = 2.2f;
    p->startSpeed = 7.0f;
    p->startSize = 0.3f;
    p->startColor = {1.0f, 0.75f, 0.2f, 1.0f};
    p->endColor = {0.3f, 0.6f, 1.0f, 0.0f};
    p->coneAngle = 45.0f;
    p->gravityModifier = 0.4f;
    p->maxParticles = 300;
    auto* cheer = o->addComponent<engine::AudioSource>();
    cheer->clip = engine::ClipSynth::coin();
    cheer->playOnAwake = true;
    o->setActive(false);
    return o;
}

GameObject* buildCoinBurst(engine::World& w) {
    GameObject* o = w.createObject("CoinParticles");
    o->transform().setEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* p = o->addComponent<engine::ParticleSystem>();
    // Idle until something plays it; one run emits about 80 x 0.4 = 32 particles, then stops.
    p->playOnAwake = false;
    p->looping = false;
    p->duration = 0.4f;
    p->rateOverTime = 80.0f;
    p->startLifetime = 0.6f;
    p->startSpeed = 5.0f;
    p->startSize = 0.18f;
    p->startColor = {1.0f, 0.85f, 0.25f, 1.0f};
    p->endColor = {1.0f, 1.0f, 0.6f, 0.0f};
    p->coneAngle = 60.0f;
    p->gravityModifier = 0.6f;
    p->additive = true;
    auto* chime = o->addComponent<engine::AudioSource>();
    chime->clip = engine::ClipSynth::coin();
    chime->playOnAwake = false;
    return o;
}

void buildLevels(Parts& p) {
    engine::World& w = *p.world;
    buildSky(w);
    p.levels = levels();
    // A wrong count is only logged: the loop below follows the real size, and later steps check
    // the shown index against it.
    if (p.levels.size() != static_cast<size_t>(kListLevels)) {
        engine::log().warn("GamePlay: the level list has {} levels, not {}", p.levels.size(), kListLevels);
    }
    p.controller = w.createObject("GameManager");
    // Turned round: the boost pushes against the controller's facing, so this sends the car north,
    // the way every level sets off.
    p.controller->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    p.game = p.controller->addComponent<game::GameManager>();
    p.game->carsStatsValue = carModels();
    GameObject* starts = w.createObject("StartPositions");
    for (size_t k = 0; k < p.levels.size(); ++k) {
        const engine::Prefab prefab = engine::PrefabRegistry::find(p.levels[k].prefab);
        GameObject* level = prefab.valid()
                                ? w.instantiate(prefab, Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f))
                                : nullptr;
        // Covers both an unregistered prefab and a failed instantiate. The empty object in its
        // place keeps Levels and startPosition the same length, so index k means the same level in
        // both.
        if (level == nullptr) {
            engine::log().warn("GamePlay: level '{}' has no prefab", p.levels[k].prefab);
            level = w.createObject(p.levels[k].prefab);
        }
        level->setActive(false);
        p.game->Levels.emplace_back(level);
        GameObject* start = w.createObject(fmt::format("Start {:02d}", k + 1), starts);
        start->transform().setPosition(p.levels[k].start);
        p.game->startPosition.emplace_back(start);
    }
    const int stored = engine::Preferences::getInt(game::keys::LevelSelected, 0);
    // Out-of-range values fall back to the first level rather than to the nearest one: -1 gives 0,
    // and so does kLastLevel + 1.
    p.shown = stored > game::GameManager::kLastLevel || stored < 0 ? 0 : stored;
}

// Must run after buildLevels, since it reads the shown index and the level objects made there. If
// the index lies beyond the list, the chase camera is built for a start at the origin and the end
// camera keeps its default pose.
void buildEffects(Parts& p) {
    engine::World& w = *p.world;
    const Vec3 start =
        p.shown < static_cast<int>(p.levels.size()) ? p.levels[size_t(p.shown)].start : Vec3(0.0f);
    p.camera = buildCamera(w, start);
    GameObject* fx = w.createObject("ParticleManager");
    auto* effects = fx->addComponent<game::ParticleManager>();
    effects->LevelParticles = buildCelebration(w, p.camera);
    effects->CoinParticles = buildCoinBurst(w);
    GameObject* endCamera = w.createObject("LevelEndCamera");
    auto* lens = endCamera->addComponent<engine::Camera>();
    lens->fieldOfView = 50.0f;
    lens->farClipPlane = 900.0f;
    lens->depth = 1.0f; // over the chase camera while it is shown
    if (p.shown < static_cast<int>(p.levels.size())) {
        // The finishing view is marked by a child of the level itself; a level without one leaves
        // the end camera where it was created.
        if (GameObject* point = p.game->Levels[size_t(p.shown)]->findChild("EndCameraPoint")) {
            endCamera->transform().setPosition(point->transform().position());
            endCamera->transform().setRotation(point->transform().rotation());
        }
    }
    endCamera->setActive(false);
    effects->levelEndCamera = endCamera;
}

void buildInterface(Parts& p) {
    // The index counts from 0, the caption from 1.
    Screen screen{.caption = fmt::format("LEVEL {}", p.shown + 1)};
    buildScreen(*p.world, *p.game, screen);
}

} // namespace

void buildLevelListGameplay(engine::SceneBuild& build) {
    // Each step holds its own copy of the pointer, so the record outlives this function and lasts
    // until the steps are gone.
    auto p = std::make_shared<Parts>();
    p->world = &build.world();
    build.step([p] { buildLevels(*p); });
    build.step([p] { buildEffects(*p); });
    build.step([p] { buildInterface(*p); });
}

} // namespace scenes
