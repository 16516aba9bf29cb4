/*
 * Sets up and ends a level-list run. When enabled, it reads the stored mode, level and car, shows
 * one level and places one car copy; start() then publishes the controller as `instance`, through
 * which the end of the run can be reported. The ending and button methods switch panels and the
 * time scale. The chosen level passes to the next scene load through Preferences, which NextBtn()
 * updates.
 */
#include "game/levelplay/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Links.h"
#include "game/state/Keys.h"

#include <fmt/format.h>

namespace game {
namespace {

using engine::Preferences;

/// "Mode" of the level list; 2 is the endless drive, which this controller leaves alone.
constexpr int kLevelListMode = 1;

// The initialiser runs during static initialisation just to register the hook; `instance` is
// static and would otherwise keep its value across a process state reset.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { GameManager::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<GameManager> GameManager::instance;

ENGINE_REFLECT(GameManager) {
    r.staticField("instance", &GameManager::instance);
    r.field("carsStatsValue", &GameManager::carsStatsValue);
    r.field("Levels", &GameManager::Levels);
    r.field("startPosition", &GameManager::startPosition);
    r.field("levelCompletePanel", &GameManager::levelCompletePanel);
    r.field("levelFailedPanel", &GameManager::levelFailedPanel);
    r.field("PausePanel", &GameManager::PausePanel);
    r.field("gameplayCanvas", &GameManager::gameplayCanvas);
    r.field("DrvCanvas", &GameManager::DrvCanvas);
    r.field("checkPoint", &GameManager::checkPoint);
    r.field("gameCoins", &GameManager::gameCoins);
    r.field("levelCompleteText", &GameManager::levelCompleteText);
    r.field("countDown", &GameManager::countDown);
    r.field("reviveCounting", &GameManager::reviveCounting);
    r.field("EndlessPosition", &GameManager::EndlessPosition);
    r.field("revivePanel", &GameManager::revivePanel);
    r.field("reviveSimpleBtn", &GameManager::reviveSimpleBtn);
    r.field("reviveWatchVideo", &GameManager::reviveWatchVideo);
    r.field("reviveFilled", &GameManager::reviveFilled);
    r.field("num", &GameManager::num);
    r.field("reviveCount", &GameManager::reviveCount);
    r.field("activeLevel", &GameManager::activeLevel);
    r.field("reviveOn", &GameManager::reviveOn);
    r.field("GameRunning", &GameManager::GameRunning);
    r.op("onLevelComplete", &GameManager::onLevelComplete);
    r.op("onLevelFailed", &GameManager::onLevelFailed);
    r.op("Pause", &GameManager::Pause);
    r.op("Resume", &GameManager::Resume);
    r.op("Restart", &GameManager::Restart);
    r.op("MainMenu", &GameManager::MainMenu);
    r.op("carNos", &GameManager::carNos);
    r.op("NextBtn", &GameManager::NextBtn);
}

void GameManager::onEnable() {
    if (Preferences::getInt(keys::Mode, 0) != kLevelListMode) {
        return;
    }
    // Hiding the whole list first leaves at most one level shown, whichever ones the scene had
    // active.
    for (const ObjectRef& level : Levels) {
        if (level) {
            level->setActive(false);
        }
    }
    int selected = Preferences::getInt(keys::LevelSelected, 0);
    // A stored 19 becomes 0 and is written back, so NextBtn() later counts on from the level
    // really played. A negative value is not wrapped: it stops at the check below with no level
    // shown.
    if (selected > kLastLevel) {
        selected = 0;
        Preferences::setInt(keys::LevelSelected, 0);
    }
    const auto index = static_cast<size_t>(selected);
    if (selected < 0 || index >= Levels.size() || !Levels[index]) {
        engine::log().warn("GameManager: level {} is not in the scene's {} levels", selected, Levels.size());
        return;
    }
    Levels[index]->setActive(true);
    if (m_car) {
        return; // enabled again: the car placed the first time is still driving
    }
    // Each check from here on gives up with a log line and leaves the level shown without a car.
    // m_car then stays null, so the next enable tries again.
    const int carIndex = Preferences::getInt(keys::Car, 0);
    if (carIndex < 0 || static_cast<size_t>(carIndex) >= carsStatsValue.size()) {
        engine::log().warn("GameManager: car {} is not among the shop's {} cars", carIndex,
                           carsStatsValue.size());
        return;
    }
    if (index >= startPosition.size() || !startPosition[index]) {
        links::reportMissing(*this, fmt::format("startPosition[{}]", selected));
        return;
    }
    const std::string& name = carsStatsValue[static_cast<size_t>(carIndex)].CarModel;
    const engine::Prefab model = engine::PrefabRegistry::find(name);
    if (!model.valid()) {
        engine::log().warn("GameManager: car model \"{}\" is not a prefab", name);
        return;
    }
    const engine::Transform& pose = startPosition[index]->transform();
    m_car = world().instantiate(model, pose.position(), pose.rotation());
}

void GameManager::start() {
    instance = this;
    // Ends a pause or slow motion still in force when the scene starts.
    world().setTimeScale(1.0f);
    reviveCounting = kReviveSeconds;
    if (countDown) {
        countDown->text = fmt::format("{}", static_cast<int>(reviveCounting));
    }
}

void GameManager::onDestroy() {
    // Another controller may already have taken `instance` in its own start(); only the current
    // holder clears it.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

void GameManager::onLevelComplete() {
    world().setTimeScale(1.0f);
    show(levelCompletePanel, true, "levelCompletePanel");
    show(gameplayCanvas, false, "gameplayCanvas");
    if (levelCompleteText) {
        levelCompleteText->text = std::to_string(Preferences::getInt(keys::Cash, 0));
    }
}

void GameManager::onLevelFailed() {
    world().setTimeScale(1.0f);
    show(levelFailedPanel, true, "levelFailedPanel");
    show(gameplayCanvas, false, "gameplayCanvas");
}

void GameManager::Pause() {
    show(PausePanel, true, "PausePanel");
    // Scale 0 freezes scaled time; Resume(), Restart() and MainMenu() each set it back to 1.
    world().setTimeScale(0.0f);
}

void GameManager::Resume() {
    world().setTimeScale(1.0f);
    show(PausePanel, false, "PausePanel");
}

void GameManager::Restart() {
    world().setTimeScale(1.0f);
    world().loadScene(world().activeSceneName());
}

void GameManager::MainMenu() {
    world().setTimeScale(1.0f);
    world().loadScene("MainMenu");
}

void GameManager::carNos() {
    // The player's car: traffic cars drive with the same controller, but the player's is current.
    engine::CarController* car = engine::CarController::current();
    // With no current car, whichever controller the world finds takes the push.
    if (car == nullptr) {
        car = world().findObjectOfType<engine::CarController>();
    }
    auto* body = car ? car->gameObject().getComponent<engine::Rigidbody>() : nullptr;
    if (body == nullptr) {
        return;
    }
    // The minus sign pushes opposite to this object's forward axis, not the car's, and
    // Acceleration mode makes the effect independent of the car's mass.
    body->addForce(-kPush * transform().forward(), engine::ForceMode::Acceleration);
}

void GameManager::NextBtn() {
    const int selected = Preferences::getInt(keys::LevelSelected, 0);
    const int unlocked = Preferences::getInt(keys::unlockedLevel, 0);
    // With 4 selected and 4 unlocked, 5 becomes both unlocked and selected; replaying 2 with 4
    // unlocked just selects 3. At 18 the unlock stays put and the selection returns to 0.
    if (selected == unlocked && unlocked != kLastLevel) {
        Preferences::setInt(keys::unlockedLevel, unlocked + 1);
    }
    Preferences::setInt(keys::LevelSelected, selected == kLastLevel ? 0 : selected + 1);
    world().loadScene("GamePlay");
}

void GameManager::show(const ObjectRef& object, bool shown, const char* field) {
    links::setShown(object, shown, *this, field);
}

} // namespace game
