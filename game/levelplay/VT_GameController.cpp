/*
 * Runs one level from the car's spawn to the result panel. The awake step settles the level index
 * and spawns the car; start then removes the other levels, sets the clock and begins the ticks. A
 * run ends either in levelCompleted or in the tick that reaches zero, and m_runEnded lets just one
 * of them through. Both endings show a banner at once and leave the panel to a delayed routine
 * that stops time. Moving on goes through a scene load, with the level index kept in VT_SaveData,
 * so the next controller picks it up.
 */
#include "game/levelplay/VT_GameController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/Links.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"
#include "game/state/Wallet.h"

#include <fmt/core.h>

#include <algorithm>
#include <climits>

namespace game {
namespace {

using engine::Preferences;

// The initialiser runs for its side effect: it registers a hook that clears the static instance on
// a process reset. The bool just gives it something to initialise.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { VT_GameController::instance = nullptr; });
    return true;
}();

/// "modes" of the drift free ride, the one sub-mode that starts the car at the level's spawn point.
constexpr int kDriftFreeRide = 2;
/// The time text turns red with this many seconds left (and fewer).
constexpr float kHurrySeconds = 15.0f;
/// The last level index that moves on to the next one; from there a replay level is drawn.
constexpr int kLastLevelInOrder = 29;
// Zero-based indices, both included in the draw, so 23 levels can come up.
constexpr int kFirstReplayLevel = 6;
constexpr int kLastReplayLevel = 28;
/// Seconds of scaled time between a result banner and its panel.
constexpr float kDialogueDelay = 1.0f;
/// The child of a car that holds its sounds; hiding it silences the car.
constexpr const char* kCarSounds = "All Audio Sources";
const engine::Vec4 kHurryColour{1.0f, 0.0f, 0.0f, 1.0f};

/// `value` doubled, held within an int.
int doubled(int value) {
    // The product is formed in 64 bits, since doubling 1,500,000,000 as an int would overflow; the
    // clamp then yields INT_MAX.
    return static_cast<int>(std::clamp<int64_t>(int64_t{value} * 2, INT_MIN, INT_MAX));
}

} // namespace

engine::Ref<VT_GameController> VT_GameController::instance;

ENGINE_REFLECT_RECORD(Level_Data) {
    r.field("LevelObject", &Level_Data::LevelObject);
    r.field("SpawnPoint", &Level_Data::SpawnPoint);
    r.field("Objectives", &Level_Data::Objectives);
    r.field("isTimeBased", &Level_Data::isTimeBased);
    r.field("Minutes", &Level_Data::Minutes);
    r.field("Seconds", &Level_Data::Seconds);
    r.field("isRewardBase", &Level_Data::isRewardBase);
    r.field("coinReward", &Level_Data::coinReward);
    r.field("gemReward", &Level_Data::gemReward);
}

ENGINE_REFLECT_RECORD(Game_Dialogues) {
    r.field("levelCompleteText", &Game_Dialogues::levelCompleteText);
    r.field("LevelComplete", &Game_Dialogues::LevelComplete);
    r.field("levelFailedText", &Game_Dialogues::levelFailedText);
    r.field("LevelFailed", &Game_Dialogues::LevelFailed);
    r.field("levelCompleteGem", &Game_Dialogues::levelCompleteGem);
    r.field("levelCompleteReward", &Game_Dialogues::levelCompleteReward);
    r.field("gameCompleteRewardCoinsObj", &Game_Dialogues::gameCompleteRewardCoinsObj);
    r.field("gameCompleteRewardGemsObj", &Game_Dialogues::gameCompleteRewardGemsObj);
    r.field("doubleRewardBtn", &Game_Dialogues::doubleRewardBtn);
    r.field("PauseMenu", &Game_Dialogues::PauseMenu);
    r.field("LoadingScreen", &Game_Dialogues::LoadingScreen);
    r.field("Timer", &Game_Dialogues::Timer);
    r.field("Timer_txt", &Game_Dialogues::Timer_txt);
    r.field("objectivePanel", &Game_Dialogues::objectivePanel);
    r.field("objectiveText", &Game_Dialogues::objectiveText);
}

ENGINE_REFLECT(VT_GameController) {
    r.staticField("instance", &VT_GameController::instance);
    r.field("PreviousScene", &VT_GameController::PreviousScene);
    r.field("MainMenu", &VT_GameController::MainMenu);
    r.field("players", &VT_GameController::players);
    r.field("playableLevels", &VT_GameController::playableLevels);
    r.field("levels", &VT_GameController::levels);
    r.field("Game_Elements", &VT_GameController::Game_Elements);
    r.field("LevelCompleteEvent", &VT_GameController::LevelCompleteEvent);
    r.field("LevelFailedEvent", &VT_GameController::LevelFailedEvent);
    r.field("LevelStartEvent", &VT_GameController::LevelStartEvent);
    r.field("minutes", &VT_GameController::minutes);
    r.field("seconds", &VT_GameController::seconds);
    r.field("time", &VT_GameController::time);
    r.field("isTimerEnabled", &VT_GameController::isTimerEnabled);
    r.field("TimerPaused", &VT_GameController::TimerPaused);
    r.field("LevelTime", &VT_GameController::LevelTime);
    r.field("nosbutton", &VT_GameController::nosbutton);
    r.field("playerCar", &VT_GameController::playerCar);
    r.op("levelCompleted", &VT_GameController::levelCompleted);
    r.op("NextBtn", &VT_GameController::NextBtn);
    r.op("mainMenu", &VT_GameController::mainMenu);
    r.op("restart", &VT_GameController::restart);
    r.op("gamePause", &VT_GameController::gamePause);
    r.op("resume", &VT_GameController::resume);
    r.op("doubleRewardBtn", &VT_GameController::doubleRewardBtn);
    r.op("doubleTheReward", &VT_GameController::doubleTheReward);
    r.op("GameTimer", &VT_GameController::GameTimer);
    // Bound to the wrapper that supplies the chosen car, so the caller passes just the position
    // object.
    r.op("SetPlayerPosition", &VT_GameController::placeChosenPlayer);
    r.op("ActivePlayer", &VT_GameController::ActivePlayer);
    r.op("ActiveLevel", &VT_GameController::ActiveLevel);
    r.op("activeLevelObjective", &VT_GameController::activeLevelObjective);
    r.op("checkLevelReward", &VT_GameController::checkLevelReward);
    // Both dialogue operations are bound to wrappers that hand the routine to startRoutine, the
    // same way the level endings launch them.
    r.op("completeDialogue", &VT_GameController::startCompleteDialogue);
    r.op("failedDialogue", &VT_GameController::startFailedDialogue);
}

// ---- lifecycle ----

void VT_GameController::awake() {
    instance = this;
    // Registers this controller as a receiver of the doubled level reward; onDestroy has to undo
    // it so that the registration does not outlast the controller.
    RewardTargets<DoubleLevelReward>::join(*this, *this);
    int& current = VT_SaveData::Instance().CurrentLevel;
    // current is a reference into the save data, so the correction is seen by every later reader.
    // With 30 levels, 30 becomes 29 and -1 becomes 0. Left uncorrected, no index would match in
    // ActiveLevel and it would destroy every level object. An empty list is skipped because it has
    // no nearest level.
    if (!levels.empty() && (current < 0 || current >= static_cast<int>(levels.size()))) {
        const int nearest = current < 0 ? 0 : static_cast<int>(levels.size()) - 1;
        engine::log().warn("VT_GameController: level {} is not among the {} levels; playing level {}",
                           current, levels.size(), nearest);
        current = nearest;
    }
    // The car is there before anything in the scene starts: the stunt controller looks it up when it
    // starts, and the test drive's start stores the previous car back into "carnum".
    ActivePlayer();
}

void VT_GameController::onDestroy() {
    RewardTargets<DoubleLevelReward>::leave(*this);
}

void VT_GameController::start() {
    // The level list opens one more level each time its highest open one is completed, up to the
    // levels this scene holds (the rule below compares "Level" with this count).
    Preferences::setInt(keys::Playablelevels1, static_cast<int>(levels.size()));
    // levelCompleted compares against this copy when it decides whether to open another level.
    playableLevels = Preferences::getInt(keys::Playablelevels1);
    // Has to come before the timer check below, because it sets both isTimerEnabled and LevelTime
    // from the level.
    ActiveLevel();
    activeLevelObjective();
    LevelStartEvent.raise();
    if (isTimerEnabled) {
        // The first tick runs at once and already takes a second off: a 90 s limit first shows
        // "01:29". The repeating ticks follow from one second later.
        GameTimer();
        invokeRepeating("GameTimer", 1.0f, 1.0f, &VT_GameController::GameTimer);
    }
}

// ---- set-up ----

Level_Data* VT_GameController::currentLevel() {
    const int current = VT_SaveData::Instance().CurrentLevel;
    if (current < 0 || current >= static_cast<int>(levels.size())) {
        return nullptr;
    }
    // Points into the levels vector, so it must not be kept across a change to the list.
    // doubleTheReward writes through it.
    return &levels[static_cast<size_t>(current)];
}

std::string VT_GameController::chosenPlayer() const {
    if (players.empty()) {
        return {};
    }
    // The index is checked on each read and the stored value is left alone: with 5 cars, a stored
    // 7 drives car 4 while the preference still says 7.
    const int carnum = Preferences::getInt(keys::carnum);
    if (carnum < 0 || carnum >= static_cast<int>(players.size())) {
        // A stored car the list does not hold would leave the player without a car.
        const int nearest = carnum < 0 ? 0 : static_cast<int>(players.size()) - 1;
        engine::log().warn("VT_GameController: car {} is not among the {} cars; driving car {}", carnum,
                           players.size(), nearest);
        return players[static_cast<size_t>(nearest)];
    }
    return players[static_cast<size_t>(carnum)];
}

void VT_GameController::ActivePlayer() {
    const std::string player = chosenPlayer();
    // currentLevel is usable here because awake has corrected the level index before it calls this
    // method.
    if (Preferences::getInt(keys::modes) == kDriftFreeRide) {
        const Level_Data* level = currentLevel();
        SetPlayerPosition(player, level ? level->SpawnPoint.get() : nullptr);
        return;
    }
    // The other sub-modes place the car themselves (the stunt start, the test-drive road).
    spawn(player, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void VT_GameController::SetPlayerPosition(const std::string& Player, engine::GameObject* Position) {
    if (Position == nullptr) {
        engine::log().warn("VT_GameController: the level has no SpawnPoint; the car starts at the origin");
        spawn(Player, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    // The pose goes straight into the instantiation, so the car appears in place instead of being
    // moved there afterwards.
    spawn(Player, Position->transform().position(), Position->transform().rotation());
}

void VT_GameController::spawn(const std::string& Player, const engine::Vec3& position,
                              const engine::Quat& rotation) {
    const engine::Prefab prefab = engine::PrefabRegistry::find(Player);
    // An unknown template is not fatal: playerCar stays unset and the level starts without a car.
    if (!prefab.valid()) {
        engine::log().warn("VT_GameController: no car template '{}'; the run has no car", Player);
        return;
    }
    playerCar = world().instantiate(prefab, position, rotation);
}

void VT_GameController::ActiveLevel() {
    const int current = VT_SaveData::Instance().CurrentLevel;
    // Entries without an object are passed over, so a level can exist as data alone and still
    // supply its limit and reward.
    for (size_t i = 0; i < levels.size(); ++i) {
        engine::GameObject* object = levels[i].LevelObject.get();
        if (object == nullptr) {
            continue;
        }
        if (static_cast<int>(i) == current) {
            object->setActive(true);
        } else {
            world().destroy(object);
        }
    }
    const Level_Data* level = currentLevel();
    if (level == nullptr) {
        engine::log().warn("VT_GameController: the scene has no levels; no time limit, no reward");
    }
    isTimerEnabled = level && level->isTimeBased;
    // Minutes and seconds are folded into one count: 2 and 30 give 150. Without a level the limit
    // is 0 and the timer stays disabled.
    LevelTime = level ? static_cast<float>(level->Seconds + 60 * level->Minutes) : 0.0f;
    if (Game_Elements.Timer) {
        // The clock is only on screen for a level that has a limit.
        Game_Elements.Timer->setActive(isTimerEnabled);
    }
    // Pausing and the result panels set the time scale to 0, and leaveFor loads a scene without
    // changing it. This line gets time moving again after a restart or a next level.
    world().setTimeScale(1.0f);
    engine::AudioListener::setPause(false);
}

void VT_GameController::activeLevelObjective() {
    const Level_Data* level = currentLevel();
    const bool hasObjective = level && !level->Objectives.empty();
    if (hasObjective && Game_Elements.objectiveText) {
        Game_Elements.objectiveText->text = level->Objectives;
    }
    if (Game_Elements.objectivePanel) {
        // The panel needs both an objective and a widget to write it on; otherwise it would open
        // with nothing from this level in it.
        Game_Elements.objectivePanel->setActive(hasObjective && Game_Elements.objectiveText);
    }
}

// ---- the time limit ----

void VT_GameController::GameTimer() {
    // Pausing freezes the count but does not cancel the repeating call, so clearing the flag is
    // enough to resume on the next tick.
    if (TimerPaused) {
        return;
    }
    if (LevelTime >= 0.0f) {
        LevelTime -= 1.0f;
    }
    // The count is split for display: 89 gives 1 minute and 29 seconds, padded to "01:29".
    const int t = static_cast<int>(LevelTime);
    seconds = t % 60;
    minutes = t / 60;
    time = fmt::format("{:02}:{:02}", minutes, seconds);
    if (Game_Elements.Timer_txt) {
        Game_Elements.Timer_txt->text = time;
    }
    if (LevelTime > 0.0f && LevelTime <= kHurrySeconds) {
        if (Game_Elements.Timer_txt) {
            // Reapplied on each tick from 15 down to 1. This method does not restore the earlier
            // colour.
            Game_Elements.Timer_txt->color = kHurryColour;
        }
    } else if (LevelTime == 0.0f && !m_runEnded) {
        // LevelTime is built from whole seconds and drops by exactly 1, so it meets 0 exactly and
        // the comparison with zero holds for a single tick. The flag is set before the event is
        // raised, so a completion triggered by a listener is already refused.
        m_runEnded = true;
        show(Game_Elements.levelFailedText, true, "levelFailedText");
        LevelFailedEvent.raise();
        startFailedDialogue();
    }
}

engine::Routine VT_GameController::failedDialogue() {
    // The wait runs on scaled time, so it must come before the time scale drops to 0; the other
    // way round it would never finish. The banner stays visible during this second.
    co_await engine::wait_seconds(kDialogueDelay);
    VT_SaveData::Instance().showAd();
    world().setTimeScale(0.0f);
    show(Game_Elements.levelFailedText, false, "levelFailedText");
    show(Game_Elements.LevelFailed, true, "LevelFailed");
}

// ---- completion and rewards ----

void VT_GameController::levelCompleted() {
    if (m_runEnded) {
        // A second finish (or one after the time ran out) pays nothing and shows nothing more.
        engine::log().info("VT_GameController: the run has already ended; completion ignored");
        return;
    }
    m_runEnded = true;
    // Stops the clock from counting on behind the banner while the dialogue delay is still
    // running.
    TimerPaused = true;
    checkLevelReward();
    VT_SaveData& save = VT_SaveData::Instance();
    // Only finishing the highest open level opens another. With Level at 4, completing level 4
    // raises it to 5, while replaying level 2 changes nothing. The second test stops the value
    // from climbing beyond the scene's level count.
    if (save.Level() == save.CurrentLevel && playableLevels >= save.Level()) {
        save.setLevel(save.Level() + 1);
    }
    show(Game_Elements.levelCompleteText, true, "levelCompleteText");
    LevelCompleteEvent.raise();
    startCompleteDialogue();
}

void VT_GameController::checkLevelReward() {
    const Level_Data* level = currentLevel();
    // A level without a reward hides the coin, gem and double widgets together. Nothing is
    // recorded as paid, so a later doubling request is refused too.
    if (level == nullptr || !level->isRewardBase) {
        show(Game_Elements.gameCompleteRewardCoinsObj, false, "gameCompleteRewardCoinsObj");
        show(Game_Elements.gameCompleteRewardGemsObj, false, "gameCompleteRewardGemsObj");
        show(Game_Elements.doubleRewardBtn, false, "doubleRewardBtn");
        return;
    }
    if (level->coinReward <= 0) {
        show(Game_Elements.gameCompleteRewardCoinsObj, false, "gameCompleteRewardCoinsObj");
    } else {
        if (Game_Elements.levelCompleteReward) {
            Game_Elements.levelCompleteReward->text = std::to_string(level->coinReward);
        }
        Wallet::pay(keys::coins, level->coinReward);
        // Remembers that coins were really paid in this run. It stays 0 for a reward of zero or
        // less, and doubleTheReward then leaves coins out.
        m_coinsPaid = level->coinReward;
    }
    if (level->gemReward <= 0) {
        show(Game_Elements.gameCompleteRewardGemsObj, false, "gameCompleteRewardGemsObj");
        return;
    }
    if (Game_Elements.levelCompleteGem) {
        Game_Elements.levelCompleteGem->text = std::to_string(level->gemReward);
        Wallet::pay(keys::gems, level->gemReward);
        m_gemsPaid = level->gemReward;
    }
}

engine::Routine VT_GameController::completeDialogue() {
    // Same order as failedDialogue: the delay needs running time, so time is stopped only after
    // it.
    co_await engine::wait_seconds(kDialogueDelay);
    VT_SaveData::Instance().showAd();
    world().setTimeScale(0.0f);
    show(Game_Elements.levelCompleteText, false, "levelCompleteText");
    show(Game_Elements.LevelComplete, true, "LevelComplete");
}

void VT_GameController::doubleRewardBtn() {
    // This only requests the video. No reward is paid here; that happens in doubleTheReward.
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("2xReward");
    } else {
        engine::log().info("VT_GameController: no ad manager; no doubled reward");
    }
}

void VT_GameController::doubleTheReward() {
    Level_Data* level = currentLevel();
    if (level == nullptr || m_doubled || (m_coinsPaid <= 0 && m_gemsPaid <= 0)) {
        // Only a reward this run paid is doubled, and only once: a second ad pays nothing.
        engine::log().info("VT_GameController: no level reward to double in this run");
        show(Game_Elements.doubleRewardBtn, false, "doubleRewardBtn");
        return;
    }
    // Set before any payment, so a repeated call ends in the refusal above.
    m_doubled = true;
    if (m_coinsPaid > 0) {
        // The level's own amount is doubled so the text can show the total, and half of it is paid
        // because the first half went out on completion: 500 becomes 1000 on screen and another
        // 500 in the wallet.
        level->coinReward = doubled(level->coinReward);
        if (Game_Elements.levelCompleteReward) {
            Game_Elements.levelCompleteReward->text = std::to_string(level->coinReward);
        }
        Wallet::pay(keys::coins, level->coinReward / 2);
    }
    if (m_gemsPaid > 0) {
        level->gemReward = doubled(level->gemReward);
        if (Game_Elements.levelCompleteGem) {
            Game_Elements.levelCompleteGem->text = std::to_string(level->gemReward);
        }
        Wallet::pay(keys::gems, level->gemReward / 2);
    }
    show(Game_Elements.doubleRewardBtn, false, "doubleRewardBtn");
}

// ---- buttons ----

void VT_GameController::NextBtn() {
    // A reference again, so the new index is already in the save data when the reloaded scene's
    // controller awakes and reads it. Index 28 moves to 29; from 29 on, the draw decides. An index
    // past the scene's list is pulled back in awake.
    int& current = VT_SaveData::Instance().CurrentLevel;
    if (current < kLastLevelInOrder) {
        current += 1;
    } else {
        current = world().random().rangeInclusive(kFirstReplayLevel, kLastReplayLevel);
    }
    show(Game_Elements.LoadingScreen, true, "LoadingScreen");
    world().loadScene(world().activeSceneName());
}

void VT_GameController::restart() {
    VT_SoundManager::playClick();
    // CurrentLevel is left as it is, which is why reloading the active scene replays the same
    // level.
    leaveFor(world().activeSceneName());
}

void VT_GameController::mainMenu() {
    VT_SoundManager::playClick();
    leaveFor(std::string(sceneName(MainMenu)));
}

void VT_GameController::leaveFor(const std::string& scene) {
    // Shown before the load is requested, so the player sees the loading screen instead of the
    // finished level.
    show(Game_Elements.LoadingScreen, true, "LoadingScreen");
    world().loadScene(scene);
}

void VT_GameController::gamePause() {
    world().setTimeScale(0.0f);
    // The sounds are optional: without a car or a sound child, the game still pauses and the menu
    // still opens.
    if (engine::GameObject* sounds = carSounds()) {
        sounds->setActive(false);
    }
    show(Game_Elements.PauseMenu, true, "PauseMenu");
}

void VT_GameController::resume() {
    if (engine::GameObject* sounds = carSounds()) {
        sounds->setActive(true);
    }
    // Time returns at full speed, whatever scale was in force before the pause.
    world().setTimeScale(1.0f);
    show(Game_Elements.PauseMenu, false, "PauseMenu");
}

// ---- helpers ----

engine::GameObject* VT_GameController::carSounds() const {
    // The car comes from the stunt controller and not from playerCar, so a scene without that
    // controller has no sounds to switch.
    const Custom* stunt = Custom::instance.get();
    engine::GameObject* car = stunt && stunt->corolla_car ? &stunt->corolla_car->gameObject() : nullptr;
    if (car == nullptr) {
        engine::log().info("VT_GameController: no stunt controller car; its sounds stay as they are");
        return nullptr;
    }
    return car->findChild(kCarSounds);
}

void VT_GameController::show(const engine::Ref<engine::GameObject>& object, bool shown, const char* field) {
    // Passes this controller as the owner, so a missing widget is logged against it under the
    // given field name.
    links::setShown(object, shown, *this, field);
}

} // namespace game
