/*
 * Level keeps a reference to the caller's TestWorld and plain pointers to what build() creates, so
 * a test can look at the objects after the controller has acted on them. build() makes one object
 * per name in kFields, ties each to the controller field of the same name, then adds texts, start
 * poses, cars, clock, boost and ads within a single build scope. The stunt levels are only named
 * there; their content comes from registerStuntTemplates(), so a test that loads one needs both
 * calls. Ad requests are counted from the engine log, not from the ad manager.
 */
#pragma once
// A small driving level for the level-play and level-world tests: the level controller with every
// object it switches, three player cars, the mission clock, the boost, and an ad manager that only
// writes down the interstitials it is asked for.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/Carblast.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/noscontroller.h"
#include "game/state/Keys.h"
#include "game/world/PoliceTrigger.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace level_test {

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;

/// Number of "Ad requested" lines the ad manager wrote: one per interstitial asked for.
inline int interstitialsAsked() {
    int n = 0;
    for (const std::string& line : engine::logLines()) {
        // A line counts once however often it holds the phrase. The total covers whatever the log
        // holds at the time, so lines logged before the step under test are included.
        n += line.find("Ad requested") != std::string::npos ? 1 : 0;
    }
    return n;
}

/// The level. Build it with build(), set keys first, then step one frame for the set-up.
struct Level {
    testing_support::TestWorld& w;
    // The pointers below stay null until build() has run. They do not own anything: the objects
    // belong to the world and must not be used after it is gone.
    game::Gamplay* game = nullptr;
    game::Countdown_Timer* clock = nullptr;
    game::noscontroller* boost = nullptr;
    game::AdCalls* ads = nullptr;
    std::map<std::string, GameObject*> objects; ///< by controller field name
    std::vector<GameObject*> cars;
    GameObject* carPos = nullptr;
    std::vector<GameObject*> stuntStarts;
    std::shared_ptr<engine::Material> paint;
    engine::Text* score = nullptr;
    engine::Text* highScore = nullptr;

    // Names are case-sensitive, so "Map" and "map" are two separate objects. A new controller
    // object needs an entry here as well as a ref() call in build(); with the call alone, the
    // lookup there would yield a null pointer.
    static constexpr const char* kFields[] = {"pause",
                                              "PoliceTakeDown",
                                              "Map",
                                              "LevelCompleteDialogue",
                                              "LevelFailDG",
                                              "GamePlay_UI",
                                              "stuntTimer",
                                              "ControlObject",
                                              "ItsSpawn",
                                              "ITSMangaer",
                                              "front_cam",
                                              "env_game",
                                              "speed_cam_hide",
                                              "mission_circle",
                                              "speed_cam",
                                              "traffic_spawner",
                                              "trafic_manager",
                                              "drv_canvas",
                                              "double_cash_btn",
                                              "timeres_",
                                              "police_mission_hide",
                                              "speedycamera",
                                              "police_missions",
                                              "map",
                                              "police_sound",
                                              "hide_Volumeon",
                                              "hide_Volumeoff"};

    explicit Level(testing_support::TestWorld& world) : w(world) {}

    // Uses at(), so a misspelled name throws std::out_of_range instead of quietly adding a null
    // entry to the map.
    GameObject* operator[](const std::string& field) const { return objects.at(field); }
    bool shown(const std::string& field) const { return objects.at(field)->activeInHierarchy(); }

    /// Builds the level; `cars` player cars, the first of them the scene's own car (HondaCar).
    void build(int carCount = 3) {
        // All fields are filled inside this one scope so that the wiring is complete before the
        // controller sets itself up. Call build() once per Level, because the lists of cars and
        // stunt starts are appended to and never cleared.
        w.build([&] {
            GameObject* scene = w.make("Scene");
            GameObject* controller = w.make("Controller", scene);
            game = controller->addComponent<game::Gamplay>();
            for (const char* f : kFields) {
                objects[f] = w.make(f, scene);
            }
            // What a scene keeps hidden until the run needs it.
            for (const char* f : {"pause", "PoliceTakeDown", "LevelCompleteDialogue", "LevelFailDG",
                                  "stuntTimer", "double_cash_btn", "front_cam", "drv_canvas"}) {
                objects[f]->setActive(false);
            }
            // Takes a pointer to a controller member, so one helper can fill any of these object
            // fields. The operator[] lookup inserts null for an unknown name, which is why the
            // loop over kFields has to come first.
            auto ref = [&](engine::Ref<GameObject> game::Gamplay::*field, const char* name) {
                game->*field = objects[name];
            };
            ref(&game::Gamplay::pause, "pause");
            ref(&game::Gamplay::PoliceTakeDown, "PoliceTakeDown");
            ref(&game::Gamplay::Map, "Map");
            ref(&game::Gamplay::LevelCompleteDialogue, "LevelCompleteDialogue");
            ref(&game::Gamplay::LevelFailDG, "LevelFailDG");
            ref(&game::Gamplay::GamePlay_UI, "GamePlay_UI");
            ref(&game::Gamplay::stuntTimer, "stuntTimer");
            ref(&game::Gamplay::ControlObject, "ControlObject");
            ref(&game::Gamplay::ItsSpawn, "ItsSpawn");
            ref(&game::Gamplay::ITSMangaer, "ITSMangaer");
            ref(&game::Gamplay::front_cam, "front_cam");
            ref(&game::Gamplay::env_game, "env_game");
            ref(&game::Gamplay::speed_cam_hide, "speed_cam_hide");
            ref(&game::Gamplay::mission_circle, "mission_circle");
            ref(&game::Gamplay::speed_cam, "speed_cam");
            ref(&game::Gamplay::traffic_spawner, "traffic_spawner");
            ref(&game::Gamplay::trafic_manager, "trafic_manager");
            ref(&game::Gamplay::drv_canvas, "drv_canvas");
            ref(&game::Gamplay::double_cash_btn, "double_cash_btn");
            ref(&game::Gamplay::timeres_, "timeres_");
            ref(&game::Gamplay::police_mission_hide, "police_mission_hide");
            ref(&game::Gamplay::speedycamera, "speedycamera");
            ref(&game::Gamplay::police_missions, "police_missions");
            ref(&game::Gamplay::map, "map");
            ref(&game::Gamplay::police_sound, "police_sound");
            ref(&game::Gamplay::hide_Volumeon, "hide_Volumeon");
            ref(&game::Gamplay::hide_Volumeoff, "hide_Volumeoff");

            GameObject* scorePanel = w.make("ScorePanel", scene);
            score = w.make("Score", scorePanel)->addComponent<engine::Text>();
            GameObject* highPanel = w.make("HighScorePanel", scene);
            highScore = w.make("HighScore", highPanel)->addComponent<engine::Text>();
            // The controller is handed the texts, not their panels, and Level keeps no panel
            // pointer either. With the panel hidden, the score text stays out of sight even though
            // its own object is active.
            scorePanel->setActive(false);
            highPanel->setActive(false);
            game->Score = score;
            game->HighScore = highScore;

            // Level holds a share of this material, so a test still has the model's starting paint
            // at hand after the run.
            paint = engine::Material::create("Test Paint", {0.3f, 0.3f, 0.3f, 1.0f});
            GameObject* model = w.make("CarModel", scene);
            model->addComponent<engine::MeshRenderer>(engine::Mesh::box(), paint);
            game->newcar = model;

            carPos = w.make("car_pos", scene);
            // The pose is far from where the cars are built and turned by 90 degrees, so a car
            // that was placed here cannot be mistaken for one that never moved.
            carPos->transform().setPosition({100.0f, 0.5f, 50.0f});
            carPos->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
            game->car_pos = carPos;
            for (int i = 0; i < 2; ++i) {
                GameObject* s = w.make("StuntStart" + std::to_string(i), scene);
                // The starts fall at x = -20 for index 0 and x = -40 for index 1, so position
                // alone tells which one was used.
                s->transform().setPosition({-20.0f * float(i + 1), 2.0f, 5.0f});
                s->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
                stuntStarts.push_back(s);
                game->StuntPositions.push_back(s);
                // Levels and StuntPositions grow together, so index i names both a stunt level and
                // its start. The names must match those given to the prefab registry by
                // registerStuntTemplates().
                game->Levels.push_back("TestStunt" + std::to_string(i));
            }
            for (int i = 0; i < carCount; ++i) {
                GameObject* car = w.make("Car" + std::to_string(i), scene);
                car->setTag("Player");
                car->addComponent<engine::Rigidbody>()->drag = 0.05f;
                car->addComponent<engine::CarController>();
                // The component is added switched off, so a test can tell through bomb() whether
                // something has enabled it since.
                car->addComponent<game::Carblast>()->setEnabled(false);
                // Cars stand 3 units apart along x: 0, 3 and 6 for the default three.
                car->transform().setPosition({float(i) * 3.0f, 0.5f, 0.0f});
                // Every car starts hidden, including the first, so a visible car is one that was
                // switched on after the build.
                car->setActive(false);
                cars.push_back(car);
                // Filled in the same order as cars, so an index means the same car in both lists.
                game->police_cars.push_back(car);
            }
            // Needs at least one car: front() on an empty list is undefined, so carCount must be 1
            // or more.
            game->HondaCar = cars.front()->getComponent<engine::Rigidbody>();

            GameObject* clockObject = w.make("Clock", scene);
            clock = clockObject->addComponent<game::Countdown_Timer>();
            clock->timer = w.make("ClockText", clockObject)->addComponent<engine::Text>();

            GameObject* boostObject = w.make("Boost", scene);
            boost = boostObject->addComponent<game::noscontroller>();
            boost->setEnabled(false);
            game->_nosObject = boost;

            // An ad manager that never reaches a network: it only logs each request.
            GameObject* adsObject = w.make("Ads", scene);
            ads = adsObject->addComponent<game::AdCalls>();
            ads->CheckCrossPromo = true;
            ads->setEnabled(false);
            // The instance pointer is static and shared by all tests in the process, so each build
            // points it at its own object; otherwise it could still refer to one from an earlier
            // world.
            game::AdCalls::instance = ads;
        });
    }

    // The index is not checked: it must lie between 0 and carCount - 1, and build() must have run.
    game::Carblast* bomb(int car) const { return cars[size_t(car)]->getComponent<game::Carblast>(); }
};

/// Registers the two stunt level templates the level names ("TestStunt0", "TestStunt1"; a copy is
/// called "TestStuntN(Clone)"), each with one child "Finish".
inline void registerStuntTemplates() {
    for (int i = 0; i < 2; ++i) {
        // The registered name is what the controller's Levels entries refer to. The root's own
        // name, "StuntLevel", is not the one a copy ends up with.
        engine::PrefabRegistry::add({"TestStunt" + std::to_string(i), [i](engine::World& world) {
                                         GameObject* root = world.createObject("StuntLevel");
                                         // The child carries "Finish" as its tag as well as its
                                         // name, so it can be found either way.
                                         world.createObject("Finish", root)->setTag("Finish");
                                         return root;
                                     }});
    }
}

} // namespace level_test
