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
#include "game/world/GameTriggers.h"
#include "game/world/jump.h"
#include "game/world/realSpeedOMeter.h"
#include "game/world/respawn.h"
#include "scenes/CityBuilder.h"
#include "scenes/CityContent.h"
#include "scenes/GameplayCars.h"
#include "scenes/TemplateCars.h"
#include "scenes/TemplateLevels.h"

#include <algorithm>

namespace scenes::vtplay {

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;

namespace {

GameObject* stuntSky(engine::World& w) {
    engine::RenderSettings::setSkybox(engine::Material::createSky(
        "Stunt sky", {0.20f, 0.44f, 0.82f, 1.0f}, {0.80f, 0.88f, 0.96f, 1.0f}, {0.10f, 0.30f, 0.48f, 1.0f}));
    engine::RenderSettings::setAmbientLight({0.77f, 0.77f, 0.77f, 0.0f});
    engine::RenderSettings::setFog(true);
    engine::RenderSettings::setFogColor({0.80f, 0.88f, 0.96f, 1.0f});
    engine::RenderSettings::setFogDensity(0.0015f);
    GameObject* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->addComponent<engine::Light>();
    light->intensity = 1.0f;
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    return sun;
}

void buildCourse(Parts& p) {
    p.sun = stuntSky(*p.world);
    const std::vector<gameplay::StuntLevel> levels = templateLevels();
    p.levelCount = static_cast<int>(levels.size());
    // The endless run is the list's last level.
    p.stuntLevel = p.mode == DriveMode::EndlessRun ? p.levelCount - 1 : storedStuntLevel(p.levelCount);
    if (p.stuntLevel < 0) {
        if (p.mode == DriveMode::EndlessRun) {
            engine::log().warn("VT_Gameplay: there is no endless run to play");
        }
        return;
    }
    // The stunt controller lays the level when the scene starts; the car starts on its start point.
    p.start = levels[static_cast<size_t>(p.stuntLevel)].start;
}

} // namespace

DriveMode storedMode() {
    const int mode = Preferences::getInt(game::keys::modes, 0);
    if (mode < 1 || mode > 4) {
        engine::log().warn("VT_Gameplay: stored mode {} is none of 1 to 4; playing the free ride", mode);
        return DriveMode::DriftFreeRide;
    }
    return static_cast<DriveMode>(mode);
}

int storedCar() {
    const int index = Preferences::getInt(game::keys::carnum, 0);
    const int count = static_cast<int>(vt::templateCars().size());
    if (count > 0 && (index < 0 || index >= count)) {
        const int nearest = std::clamp(index, 0, count - 1);
        engine::log().warn("VT_Gameplay: stored car {} is not in the garage's {} cars; driving car {}", index,
                           count, nearest);
        // Both controllers read the stored car: they agree on the nearest one.
        Preferences::setInt(game::keys::carnum, nearest);
        return nearest;
    }
    return index;
}

int storedStuntLevel(int count) {
    const int index = Preferences::getInt(game::keys::stuntLevels, 0);
    if (count <= 0) {
        engine::log().warn("VT_Gameplay: there are no stunt levels to play");
        return -1;
    }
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
    if (auto* spawner = p.city.trafficSpawner->getComponent<engine::TrafficSpawner>()) {
        spawner->manager = p.city.trafficManager->getComponent<engine::TrafficManager>();
    }
    // The file keeps them hidden for the scenes that choose: every city mode here has traffic.
    p.city.trafficManager->setActive(true);
    p.city.trafficSpawner->setActive(true);
}

} // namespace scenes::vtplay
