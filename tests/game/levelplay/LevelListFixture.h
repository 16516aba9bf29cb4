#pragma once
// A small level-list driving scene for the controller and player-detection tests: the controller
// with its panels, texts and three levels with their start poses, two car models it can place, the
// effect registry, and a build list holding "GamePlay" and "MainMenu" so a scene change is seen.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/GameManager.h"
#include "game/state/Keys.h"
#include "game/world/ParticleManager.h"
#include "support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace levellist_test {

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;

/// Registers the car models "LL Car 0" and "LL Car 1": a body with a car controller.
inline void registerCarModels() {
    for (int i = 0; i < 2; ++i) {
        engine::PrefabRegistry::add({"LL Car " + std::to_string(i), [](engine::World& world) {
                                         GameObject* car = world.createObject("Car");
                                         car->setTag("Player");
                                         car->addComponent<engine::Rigidbody>();
                                         car->addComponent<engine::CarController>();
                                         return car;
                                     }});
    }
}

/// A scene of the build list that only names itself.
inline engine::SceneDef markerScene(const std::string& name) {
    return {name, [name](engine::SceneBuild& build) { build.world().createObject(name + " marker"); }};
}

struct LevelListScene {
    static constexpr int kLevels = 3;

    testing_support::TestWorld& w;
    game::GameManager* game = nullptr;
    game::ParticleManager* effects = nullptr;
    std::vector<GameObject*> levels, starts;
    GameObject *complete = nullptr, *failed = nullptr, *pause = nullptr, *canvas = nullptr,
               *controls = nullptr, *celebration = nullptr, *coinBurst = nullptr, *endCamera = nullptr;
    engine::Text *cash = nullptr, *total = nullptr, *countDown = nullptr;

    explicit LevelListScene(testing_support::TestWorld& world) : w(world) {
        registerCarModels();
        w->setBuildList({markerScene("GamePlay"), markerScene("MainMenu")});
    }

    /// Builds the scene; set the keys first. `tweak` runs last inside the build scope; the
    /// controller sets up when the scope ends.
    void build(const std::function<void()>& tweak = {}) {
        w.build([&] {
            GameObject* root = w.make("GameManager");
            game = root->addComponent<game::GameManager>();
            game->carsStatsValue = {{.CarModel = "LL Car 0"}, {.CarModel = "LL Car 1"}};
            for (int i = 0; i < kLevels; ++i) {
                levels.push_back(w.make("Level " + std::to_string(i)));
                GameObject* s = w.make("Start " + std::to_string(i));
                s->transform().setPosition({10.0f * float(i), 1.0f, 5.0f});
                s->transform().setEulerAngles({0.0f, 90.0f * float(i), 0.0f});
                starts.push_back(s);
                game->Levels.emplace_back(levels.back());
                game->startPosition.emplace_back(s);
            }
            complete = w.make("LevelComplete");
            failed = w.make("LevelFailed");
            pause = w.make("Pause");
            for (GameObject* panel : {complete, failed, pause}) {
                panel->setActive(false);
            }
            canvas = w.make("GameplayCanvas");
            controls = w.make("DriveControls");
            cash = w.make("Cash", canvas)->addComponent<engine::Text>();
            total = w.make("Total", complete)->addComponent<engine::Text>();
            countDown = w.make("CountDown")->addComponent<engine::Text>();
            game->levelCompletePanel = complete;
            game->levelFailedPanel = failed;
            game->PausePanel = pause;
            game->gameplayCanvas = canvas;
            game->DrvCanvas = controls;
            game->gameCoins = cash;
            game->levelCompleteText = total;
            game->countDown = countDown;

            GameObject* fx = w.make("ParticleManager");
            effects = fx->addComponent<game::ParticleManager>();
            celebration = w.make("LevelParticles");
            coinBurst = w.make("CoinParticles");
            endCamera = w.make("LevelEndCamera");
            celebration->setActive(false);
            endCamera->setActive(false);
            effects->LevelParticles = celebration;
            effects->CoinParticles = coinBurst;
            effects->levelEndCamera = endCamera;
            if (tweak) {
                tweak();
            }
        });
    }

    /// The cars the controller placed (copies of a car model).
    std::vector<GameObject*> cars() const {
        std::vector<GameObject*> out;
        for (GameObject* root : w.world().roots()) {
            if (root->name().find("(Clone)") != std::string::npos) {
                out.push_back(root);
            }
        }
        return out;
    }
};

} // namespace levellist_test
