#pragma once
// A small template driving scene for the tests of its level controller and result screens: the
// scene "VT_Gameplay" of a build list (so restarts and the next level really reload it) with the
// VT_GameController, one object and spawn point per level, the dialogue widgets, three car
// templates, a stunt controller stand-in that never starts, and an ad manager kept across loads that
// grants every rewarded ad at once and logs each interstitial it is asked for.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneBuild.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/VT_GameController.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace template_test {

using engine::GameObject;
using engine::Preferences;
using engine::Vec3;

/// Number of interstitials asked for: the ad manager writes one "Ad requested" line for each.
inline int interstitialsAsked() {
    int n = 0;
    for (const std::string& line : engine::logLines()) {
        n += line.find("Ad requested") != std::string::npos ? 1 : 0;
    }
    return n;
}

/// The car templates "VtTestCar0".."VtTestCar2" (copies are "VtTestCarN(Clone)"), each a body with the
/// "All Audio Sources" child that holds a car's sounds.
inline void registerCars() {
    for (int i = 0; i < 3; ++i) {
        engine::PrefabRegistry::add({"VtTestCar" + std::to_string(i), [](engine::World& world) {
                                         GameObject* root = world.createObject("Car");
                                         root->setTag("Player");
                                         root->addComponent<engine::Rigidbody>();
                                         world.createObject("All Audio Sources", root);
                                         return root;
                                     }});
    }
}

/// What a scene's levels hold; level i's object is "Level i", its spawn point "Spawn i" at
/// (10 i, 1, 5) turned 90 degrees.
struct Config {
    std::vector<game::Level_Data> levels = std::vector<game::Level_Data>(30);
    /// Changes the controller after it is wired (inside the construction scope).
    std::function<void(game::VT_GameController&)> adjust;
    /// Adds more of the scene under its root (inside the construction scope).
    std::function<void(engine::World&, GameObject* root)> extra;
};

inline Vec3 spawnPosition(int level) {
    return {10.0f * float(level), 1.0f, 5.0f};
}

inline void buildScene(engine::World& w, const Config& config) {
    engine::World::ConstructionScope scope(w);
    GameObject* root = w.createObject("Scene");
    auto* controller = w.createObject("GameController", root)->addComponent<game::VT_GameController>();
    controller->players = {"VtTestCar0", "VtTestCar1", "VtTestCar2"};
    controller->levels = config.levels;
    for (size_t i = 0; i < controller->levels.size(); ++i) {
        GameObject* level = w.createObject("Level " + std::to_string(i), root);
        level->setActive(false);
        GameObject* spawn = w.createObject("Spawn " + std::to_string(i), root);
        spawn->transform().setPosition(spawnPosition(int(i)));
        spawn->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        controller->levels[i].LevelObject = level;
        controller->levels[i].SpawnPoint = spawn;
    }
    GameObject* canvas = w.createObject("Canvas", root);
    auto object = [&](const char* name, bool shown) {
        GameObject* o = w.createObject(name, canvas);
        o->setActive(shown);
        return o;
    };
    auto text = [&](const char* name, GameObject* parent) {
        return w.createObject(name, parent)->addComponent<engine::Text>();
    };
    game::Game_Dialogues& d = controller->Game_Elements;
    d.levelCompleteText = object("levelCompleteText", false);
    d.LevelComplete = object("LevelComplete", false);
    d.levelFailedText = object("levelFailedText", false);
    d.LevelFailed = object("LevelFailed", false);
    d.gameCompleteRewardCoinsObj = w.createObject("gameCompleteRewardCoinsObj", d.LevelComplete.get());
    d.gameCompleteRewardGemsObj = w.createObject("gameCompleteRewardGemsObj", d.LevelComplete.get());
    d.levelCompleteReward = text("levelCompleteReward", d.gameCompleteRewardCoinsObj.get());
    d.levelCompleteGem = text("levelCompleteGem", d.gameCompleteRewardGemsObj.get());
    d.doubleRewardBtn = w.createObject("doubleRewardBtn", d.LevelComplete.get());
    d.PauseMenu = object("PauseMenu", false);
    d.LoadingScreen = object("LoadingScreen", false);
    d.Timer = object("Timer", true);
    d.Timer_txt = text("Timer_txt", d.Timer.get());
    d.objectivePanel = object("objectivePanel", false);
    d.objectiveText = text("objectiveText", d.objectivePanel.get());
    // The stunt controller of the scene, kept from starting: the tests set what they need on it.
    auto* stunt = w.createObject("StuntController", root)->addComponent<game::Custom>();
    stunt->setEnabled(false);
    if (config.adjust) {
        config.adjust(*controller);
    }
    if (config.extra) {
        config.extra(w, root);
    }
}

/// A world whose build list is "VT_Gameplay" (built from `config`) and "VT_MainMenu", with the ad
/// manager. open() loads the scene and runs its first frame.
struct TemplateScene {
    testing_support::TestWorld& w;
    Config config;
    game::AdCalls* ads = nullptr;

    explicit TemplateScene(testing_support::TestWorld& world, Config c = {})
        : w(world), config(std::move(c)) {
        registerCars();
        w->setBuildList(
            {{"VT_Gameplay", [this](engine::SceneBuild& b) { buildScene(b.world(), config); }},
             {"VT_MainMenu", [](engine::SceneBuild& b) { b.world().createObject("Menu root"); }}});
        w.build([&] {
            GameObject* adsObject = w.make("Ads");
            ads = adsObject->addComponent<game::AdCalls>();
            ads->CheckCrossPromo = true;
            ads->setEnabled(false);
            w->keepOnLoad(adsObject);
        });
        game::AdCalls::instance = ads;
    }

    /// Loads "VT_Gameplay" and runs frames until its controller has started.
    void open() {
        w->loadScene("VT_Gameplay");
        w.step(2);
    }

    game::VT_GameController& controller() const { return *game::VT_GameController::instance; }
    game::Game_Dialogues& ui() const { return controller().Game_Elements; }
    /// The stunt controller stand-in, made the live one with the spawned car as its body.
    game::Custom& stuntWithCar() const {
        auto* stunt = w->findObjectOfType<game::Custom>(true);
        stunt->corolla_car = car()->getComponent<engine::Rigidbody>();
        game::Custom::instance = stunt;
        return *stunt;
    }
    GameObject* car() const { return controller().playerCar.get(); }
    GameObject* level(int i) const { return w->findByPath("Scene/Level " + std::to_string(i)); }
};

} // namespace template_test
