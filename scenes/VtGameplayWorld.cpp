/*
 * Turns the stored preferences into a world to drive in and the car that drives there. onCourse
 * splits the build in two: the stunt levels and the endless run get a sky, a light and one course
 * prefab, while the other modes get the city's ground, blocks and traffic. buildGround has to come
 * first, because it sets p.start, where the car is later placed, and gives p.city the world that
 * the two later city steps build in. Those two steps return at once on a course. Stored values
 * outside their range are logged and replaced, so a bad preference still gives a playable scene.
 */
#include "scenes/VtGameplayWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/EngineSound.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInput.h"
#include "game/garage/PlayerCustomization.h"
#include "game/garage/TyreManager.h"
#include "game/state/Keys.h"
#include "game/world/EngineNote.h"
#include "game/world/realSpeedOMeter.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityContent.h"
#include "scenes/GameplayCars.h"
#include "scenes/StuntLevels.h"
#include "scenes/TemplateCars.h"
#include "scenes/TemplateLevels.h"

#include <algorithm>

namespace scenes::vtplay {

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;

namespace {

/// The stunt courses are laid for cars up to this speed (the main game's stunt mode holds its cars
/// to it too): faster, a car overflies the landings.
constexpr float kStuntTopSpeed = 170.0f;

// The sky, ambient light and fog are set on the shared render settings, so they hold for the whole
// scene; the sun is an ordinary object in the world.
void stuntSky(engine::World& w) {
    engine::RenderSettings::setSkybox(engine::Material::createSky(
        "Stunt sky", {0.20f, 0.44f, 0.82f, 1.0f}, {0.80f, 0.88f, 0.96f, 1.0f}, {0.10f, 0.30f, 0.48f, 1.0f}));
    engine::RenderSettings::setAmbientLight({0.77f, 0.77f, 0.77f, 0.0f});
    engine::RenderSettings::setFog(true);
    // The same colour as the sky's second tone, so that distant parts of the course fade into the
    // sky. Change the two together.
    engine::RenderSettings::setFogColor({0.80f, 0.88f, 0.96f, 1.0f});
    engine::RenderSettings::setFogDensity(0.0015f);
    GameObject* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->addComponent<engine::Light>();
    light->intensity = 1.0f;
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
}

void buildCourse(Parts& p) {
    engine::World& w = *p.world;
    stuntSky(w);
    const std::vector<gameplay::StuntLevel> levels = templateLevels();
    p.levelCount = static_cast<int>(levels.size());
    // The endless run is the list's last level.
    p.level = p.mode == DriveMode::EndlessRun ? p.levelCount - 1 : storedStuntLevel(p.levelCount);
    if (p.level < 0) {
        // Only the endless run is logged here: for the stunt levels, storedStuntLevel has already
        // logged the empty list before it returned -1.
        if (p.mode == DriveMode::EndlessRun) {
            engine::log().warn("VT_Gameplay: there is no endless run to play");
        }
        return;
    }
    // The index is inside the list here: it is either the last entry or a stored value clamped to
    // 0..count - 1, and the empty list has returned above.
    const gameplay::StuntLevel& level = levels[static_cast<size_t>(p.level)];
    const engine::Prefab prefab = engine::PrefabRegistry::find(level.prefab);
    if (!prefab.valid()) {
        engine::log().warn("VT_Gameplay: stunt level '{}' has no prefab", level.prefab);
        return;
    }
    p.course = w.instantiate(prefab, Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    p.start = level.start;
}

// Gives the car a looping engine sound. The sound object goes under the car's \"All Audio
// Sources\" child, which is made when the car has none, so switching that child off silences the
// engine too. The EngineNote on the car links its CarController to the EngineSound beside the
// audio source.
void addEngineNote(engine::World& w, GameObject& car) {
    GameObject* sounds = car.findChild("All Audio Sources");
    if (sounds == nullptr) {
        sounds = w.createObject("All Audio Sources", &car);
    }
    GameObject* engineObject = w.createObject("Engine", sounds);
    auto* source = engineObject->addComponent<engine::AudioSource>();
    source->clip = engine::ClipSynth::engineLoop();
    source->loop = true;
    source->volume = 0.55f;
    auto* note = car.addComponent<game::EngineNote>();
    note->car = car.getComponent<engine::CarController>();
    note->sound = engineObject->addComponent<engine::EngineSound>();
}

} // namespace

DriveMode storedMode() {
    const int mode = Preferences::getInt(game::keys::modes, 0);
    // With nothing stored the value read is 0, which is outside the range too, so a first start
    // also logs this and plays the free ride. The check must come before the cast, since the enum
    // names just 1 to 4.
    if (mode < 1 || mode > 4) {
        engine::log().warn("VT_Gameplay: stored mode {} is none of 1 to 4; playing the free ride", mode);
        return DriveMode::DriftFreeRide;
    }
    return static_cast<DriveMode>(mode);
}

int storedCar() {
    const int index = Preferences::getInt(game::keys::carnum, 0);
    const int count = static_cast<int>(vt::templateCars().size());
    // The count is taken from the garage's list at each call, so an index saved when the list was
    // longer falls back to car 0 instead of reading past the end.
    if (index < 0 || index >= count) {
        engine::log().warn("VT_Gameplay: stored car {} is not in the garage's {} cars; driving car 0", index,
                           count);
        return 0;
    }
    return index;
}

int storedStuntLevel(int count) {
    const int index = Preferences::getInt(game::keys::stuntLevels, 0);
    // This must come before the clamp: with a count of 0 the upper bound would be -1, below the
    // lower bound, which std::clamp does not allow.
    if (count <= 0) {
        engine::log().warn("VT_Gameplay: there are no stunt levels to play");
        return -1;
    }
    // With 5 levels a stored 7 becomes 4 and a stored -2 becomes 0; both are logged below because
    // the value changed.
    const int level = std::clamp(index, 0, count - 1);
    if (level != index) {
        engine::log().warn("VT_Gameplay: stored stunt level {} is not among the {} levels; playing level {}",
                           index, count, level);
    }
    return level;
}

bool onCourse(DriveMode mode) {
    return mode == DriveMode::StuntLevels || mode == DriveMode::EndlessRun;
}

void buildGround(Parts& p) {
    if (onCourse(p.mode)) {
        buildCourse(p);
        return;
    }
    p.city.world = p.world;
    gameplay::buildCityGround(p.city);
    p.start = gameplay::citySpawn();
}

void buildCityLife(Parts& p) {
    if (onCourse(p.mode)) {
        return;
    }
    gameplay::buildCityBlocks(p.city);
    gameplay::buildCityLife(p.city);
}

void buildTraffic(Parts& p) {
    if (onCourse(p.mode)) {
        return;
    }
    engine::World& w = *p.world;
    gameplay::registerCarPrefabs();
    gameplay::buildCityObject(w, "TrafficLanes", p.city.env);
    p.city.trafficManager = gameplay::buildCityObject(w, "trafic_manager");
    p.city.trafficSpawner = gameplay::buildCityObject(w, "traffic_spawner");
    if (p.city.trafficManager == nullptr || p.city.trafficSpawner == nullptr) {
        return; // logged by the city's file
    }
    // The spawner gets its manager while both are still hidden, so the link is in place before
    // either is switched on.
    if (auto* spawner = p.city.trafficSpawner->getComponent<engine::TrafficSpawner>()) {
        spawner->manager = p.city.trafficManager->getComponent<engine::TrafficManager>();
    }
    // The file keeps them hidden for the scenes that choose: every city mode here has traffic.
    p.city.trafficManager->setActive(true);
    p.city.trafficSpawner->setActive(true);
}

void buildPlayerCar(Parts& p) {
    engine::World& w = *p.world;
    // Built hidden, so the look is chosen for the driving scene before the car first shows it.
    p.player = w.createObject("Player");
    p.player->setActive(false);
    p.carIndex = storedCar();
    p.car = vt::spawnTemplateCar(w, p.carIndex, p.player);
    if (p.car == nullptr) {
        engine::log().warn("VT_Gameplay: no car to drive");
        p.player->setActive(true);
        return;
    }
    p.car->setTag("Player");
    p.car->transform().setPosition(p.start);
    p.car->addComponent<engine::CarInput>();
    if (auto* look = p.car->getComponent<game::PlayerCustomization>()) {
        look->gamePlay = true;
    }
    if (auto* tyres = p.car->getComponent<game::TyreManager>()) {
        tyres->GAMEPLAY = true;
    }
    if (onCourse(p.mode)) {
        if (auto* controller = p.car->getComponent<engine::CarController>()) {
            // The limit can only lower a car's speed: a car made for 220 is held to 170, and one
            // made for 150 keeps its 150.
            controller->maxspeed = std::min(controller->maxspeed, kStuntTopSpeed);
        }
    }
    addEngineNote(w, *p.car);
    p.car->addComponent<game::realSpeedOMeter>();
    p.player->setActive(true);
}

} // namespace scenes::vtplay
