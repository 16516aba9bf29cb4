#pragma once
// A small template driving scene for the stunt and free-ride tests: the stunt controller with every
// object it switches, the player car as the template controller spawns it ("TestCar0(Clone)"), the
// boost, an ad manager that only writes down what it is asked for, and 36 stunt level templates
// ("Level 1" .. "Level 36"), each with its start point, a ramp, a finish and its celebration.
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/VT_GameController.h"
#include "game/levelplay/noscontroller.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace stunt_test {

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;

/// Number of "Ad requested" lines the ad manager wrote: one per interstitial asked for.
inline int interstitialsAsked() {
    int n = 0;
    for (const std::string& line : engine::logLines()) {
        n += line.find("Ad requested") != std::string::npos ? 1 : 0;
    }
    return n;
}

/// True when some log line contains `part`.
inline bool logged(const std::string& part) {
    for (const std::string& line : engine::logLines()) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// Where the start point of stunt level template `index` stands, and the height of its ramp.
inline Vec3 levelStart(int index) {
    return {float(index) * 10.0f, 5.0f + float(index), -40.0f};
}
inline float rampHeight(int index) {
    return levelStart(index).y + 10.0f;
}

/// Registers "Level 1" .. "Level 36". Level i + 1 holds, in order: its start point "Start" (turned
/// 90 degrees), "Mission i" with its "ramp", and "Course/Goal/Finish" (tagged "Finish"), whose
/// grandparent "Course" holds the celebration "Confetti 1" and "Confetti 2" at children 1 and 2.
inline void registerLevelTemplates(int count = game::Custom::kEndlessLevel + 1) {
    for (int i = 0; i < count; ++i) {
        engine::PrefabRegistry::add(
            {"Level " + std::to_string(i + 1), [i](engine::World& world) {
                 GameObject* root = world.createObject("Level");
                 GameObject* start = world.createObject("Start", root);
                 start->transform().setPosition(levelStart(i));
                 start->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
                 GameObject* mission = world.createObject("Mission " + std::to_string(i), root);
                 world.createObject("ramp", mission)->transform().setPosition({0.0f, rampHeight(i), 0.0f});
                 GameObject* course = world.createObject("Course", root);
                 GameObject* goal = world.createObject("Goal", course);
                 world.createObject("Finish", goal)->setTag("Finish");
                 for (int c = 1; c <= 2; ++c) {
                     world.createObject("Confetti " + std::to_string(c), course)->setActive(false);
                 }
                 return root;
             }});
    }
}

/// The names of the level templates, as the scene lists them in Custom.Levels.
inline std::vector<std::string> levelNames(int count = game::Custom::kEndlessLevel + 1) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("Level " + std::to_string(i + 1));
    }
    return names;
}

/// The scene. Set the keys first, build(), then step one frame for the set-up.
struct StuntScene {
    testing_support::TestWorld& w;
    game::Custom* custom = nullptr;
    game::VT_GameController* controller = nullptr;
    game::noscontroller* boost = nullptr;
    game::AdCalls* ads = nullptr;
    GameObject* car = nullptr;      ///< the player car, "TestCar0(Clone)"
    GameObject* otherCar = nullptr; ///< "TestCar1(Clone)", there when carCount is 2
    engine::Rigidbody* body = nullptr;
    engine::CarController* carController = nullptr;
    engine::ChaseCamera* chase = nullptr;
    engine::Animation* finishCamera = nullptr; ///< on the camera rig's first grandchild
    engine::Text* caption = nullptr;
    engine::Text* countdown = nullptr;
    engine::Text* clock = nullptr;
    engine::Camera* camera = nullptr;
    engine::Animation* rewardAnimation = nullptr;
    std::shared_ptr<engine::Material> sky0, sky1;
    std::map<std::string, GameObject*> objects; ///< by controller field name
    bool boostShown = true; ///< false: the boost's object is hidden from the start (it never woke)

    static constexpr const char* kFields[] = {"uibuttons",
                                              "fadeobj",
                                              "upsdown",
                                              "continuebutton",
                                              "infinite_screen",
                                              "its1",
                                              "its2",
                                              "levelfailed1",
                                              "car_pos",
                                              "env_other_mode",
                                              "env_stunts_mode",
                                              "stuntTimer",
                                              "ControlObject",
                                              "LevelCompleteDialogue",
                                              "LevelFailDG",
                                              "double_cash_btn",
                                              "dlight",
                                              "driftsystem",
                                              "controlbuttons",
                                              "carpos_1",
                                              "levelbutton",
                                              "reeedembutton",
                                              "levelstext",
                                              "pause_button",
                                              "respawnbutton",
                                              "cameradrv",
                                              "cameraobject",
                                              "animskipbutton",
                                              "time"};
    /// What a scene keeps hidden until the run needs it.
    static constexpr const char* kHidden[] = {
        "continuebutton",  "infinite_screen", "levelfailed1",   "stuntTimer", "LevelCompleteDialogue",
        "LevelFailDG",     "respawnbutton",   "animskipbutton", "time",       "driftsystem",
        "reeedembutton",   "levelbutton",     "its1",           "its2",       "levelstext",
        "env_stunts_mode", "double_cash_btn"};

    explicit StuntScene(testing_support::TestWorld& world) : w(world) {}

    GameObject* operator[](const std::string& field) const { return objects.at(field); }
    bool shown(const std::string& field) const { return objects.at(field)->activeInHierarchy(); }

    /// Builds the scene with `levels` level templates listed (all 36 are registered) and
    /// `carCount` spawned player cars; `withController` adds the template controller, disabled so
    /// that only its fields are used.
    void build(int levels = game::Custom::kEndlessLevel + 1, int carCount = 1, bool withController = true) {
        registerLevelTemplates();
        sky0 = engine::Material::createSky("Test Sky Day", {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1});
        sky1 = engine::Material::createSky("Test Sky Stunt", {1, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1});
        w.build([&] {
            if (withController) {
                GameObject* vc = w.make("TemplateController");
                controller = vc->addComponent<game::VT_GameController>();
                controller->setEnabled(false);
                controller->players = {"TestCar0", "TestCar1"};
                controller->Game_Elements.LoadingScreen = w.make("LoadingScreen");
                controller->Game_Elements.LoadingScreen->setActive(false);
                game::VT_GameController::instance = controller;
            }
            // The cars as the template controller spawns them: copies of the garage's templates.
            for (int c = 0; c < carCount; ++c) {
                GameObject* spawned = w.make("TestCar" + std::to_string(c) + "(Clone)");
                spawned->setTag("Player");
                spawned->addComponent<engine::Rigidbody>()->useGravity = false;
                spawned->addComponent<engine::CarController>();
                spawned->transform().setPosition({-500.0f, 1.0f, float(c)});
                (c == 0 ? car : otherCar) = spawned;
            }
            body = car->getComponent<engine::Rigidbody>();
            carController = car->getComponent<engine::CarController>();

            GameObject* scene = w.make("Scene");
            custom = w.make("StuntController", scene)->addComponent<game::Custom>();
            for (const char* f : kFields) {
                objects[f] = w.make(f, scene);
            }
            for (const char* f : kHidden) {
                objects[f]->setActive(false);
            }
            auto ref = [&](engine::Ref<GameObject> game::Custom::*field, const char* name) {
                custom->*field = objects[name];
            };
            ref(&game::Custom::uibuttons, "uibuttons");
            ref(&game::Custom::fadeobj, "fadeobj");
            ref(&game::Custom::upsdown, "upsdown");
            ref(&game::Custom::continuebutton, "continuebutton");
            ref(&game::Custom::infinite_screen, "infinite_screen");
            ref(&game::Custom::its1, "its1");
            ref(&game::Custom::its2, "its2");
            ref(&game::Custom::levelfailed1, "levelfailed1");
            ref(&game::Custom::car_pos, "car_pos");
            ref(&game::Custom::env_other_mode, "env_other_mode");
            ref(&game::Custom::env_stunts_mode, "env_stunts_mode");
            ref(&game::Custom::stuntTimer, "stuntTimer");
            ref(&game::Custom::ControlObject, "ControlObject");
            ref(&game::Custom::LevelCompleteDialogue, "LevelCompleteDialogue");
            ref(&game::Custom::LevelFailDG, "LevelFailDG");
            ref(&game::Custom::double_cash_btn, "double_cash_btn");
            ref(&game::Custom::dlight, "dlight");
            ref(&game::Custom::driftsystem, "driftsystem");
            ref(&game::Custom::controlbuttons, "controlbuttons");
            ref(&game::Custom::carpos_1, "carpos_1");
            ref(&game::Custom::levelbutton, "levelbutton");
            ref(&game::Custom::reeedembutton, "reeedembutton");
            ref(&game::Custom::levelstext, "levelstext");
            ref(&game::Custom::pause_button, "pause_button");
            ref(&game::Custom::respawnbutton, "respawnbutton");
            ref(&game::Custom::cameradrv, "cameradrv");
            ref(&game::Custom::cameraobject, "cameraobject");

            custom->skyboxes = {sky0->name, sky1->name};
            custom->Levels = levelNames(levels);
            objects["car_pos"]->transform().setPosition({100.0f, 0.5f, 50.0f});
            objects["car_pos"]->transform().setEulerAngles({0.0f, 45.0f, 0.0f});
            objects["carpos_1"]->transform().setPosition({-80.0f, 0.5f, 20.0f});
            objects["carpos_1"]->transform().setEulerAngles({0.0f, -30.0f, 0.0f});

            caption = w.make("Caption", objects["levelstext"])->addComponent<engine::Text>();
            GameObject* offer = w.make("Offer", objects["continuebutton"]);
            w.make("Heading", offer);
            countdown = w.make("Count", offer)->addComponent<engine::Text>();
            clock = objects["time"]->addComponent<engine::Text>();
            custom->time = clock;
            rewardAnimation = objects["infinite_screen"]->addComponent<engine::Animation>();
            rewardAnimation->setEnabled(false);
            custom->animskipbutton = objects["animskipbutton"]->addComponent<engine::Button>();

            chase = objects["cameraobject"]->addComponent<engine::ChaseCamera>();
            GameObject* pivot = w.make("Pivot", objects["cameraobject"]);
            finishCamera = w.make("FinishCam", pivot)->addComponent<engine::Animation>();
            finishCamera->setEnabled(false);
            camera = w.make("MainCamera", scene)->addComponent<engine::Camera>();
            custom->CameraObj = camera;

            GameObject* sounds = w.make("Sounds", scene);
            custom->coinsa = w.make("CoinSound", sounds)->addComponent<engine::AudioSource>();
            custom->coinssound = engine::ClipSynth::coin();
            custom->positions = w.make("SaveSound", sounds)->addComponent<engine::AudioSource>();
            custom->positionsound = engine::ClipSynth::beep();
            for (auto* source : {custom->coinsa.get(), custom->positions.get()}) {
                source->playOnAwake = false;
            }

            GameObject* hud = w.make("Boost", scene);
            boost = hud->addComponent<game::noscontroller>();
            boost->setEnabled(false);
            hud->setActive(boostShown);

            // An ad manager that never reaches a network: it logs each interstitial request, and
            // with the cross-promotion switch on it grants every reward at once.
            ads = w.make("Ads", scene)->addComponent<game::AdCalls>();
            ads->CheckCrossPromo = true;
            ads->setEnabled(false);
            game::AdCalls::instance = ads;
        });
    }

    /// The laid copy of stunt level `index` ("Level <index + 1>(Clone)"), or null.
    GameObject* laid(int index) const { return w->find("Level " + std::to_string(index + 1) + "(Clone)"); }
};

} // namespace stunt_test
