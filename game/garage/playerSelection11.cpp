/*
 * Drives a car selection screen by holding the list and the index current, and leaves display,
 * stepping, purchase and ownership rules to the shared Showroom functions. Changes of car or
 * ownership end in GetPlayerInfo, which clamps the index and redraws the widgets, while update
 * eases the bars towards the car on show each frame. Play stores the index for the driving scene
 * and then brings up the loading screen.
 */
#include "game/garage/playerSelection11.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/Showroom.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <algorithm>

namespace game {

engine::Ref<playerSelection11> playerSelection11::instance;

namespace {

const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { playerSelection11::instance = nullptr; });
    return true;
}();

constexpr Showroom::Look kLook{"playerSelection11", false, false};

} // namespace

ENGINE_REFLECT(playerSelection11) {
    r.staticField("instance", &playerSelection11::instance);
    r.field("Selection_UI", &playerSelection11::Selection_UI);
    r.field("Players", &playerSelection11::Players);
    r.field("current", &playerSelection11::current);
    r.op("GetPlayerInfo", &playerSelection11::GetPlayerInfo);
    r.op("Previous", &playerSelection11::Previous);
    r.op("Next", &playerSelection11::Next);
    r.op("checkPlayerPurchasing", &playerSelection11::checkPlayerPurchasing);
    r.op("buyPlayer", &playerSelection11::buyPlayer);
    r.op("buyWithWatchVideo", &playerSelection11::buyWithWatchVideo);
    r.op("PlayLevel", &playerSelection11::PlayLevel);
    r.op("BackBtn", &playerSelection11::BackBtn);
    r.op("cutmizationActive", &playerSelection11::cutmizationActive);
    r.op("playBtnSound", &playerSelection11::playBtnSound);
}

// Joined until onDestroy, so that a watched car ad can reach buyWithWatchVideo on this screen.
void playerSelection11::awake() {
    instance = this;
    RewardTargets<CarPurchaseReward>::join(*this, *this);
}

void playerSelection11::onDestroy() {
    RewardTargets<CarPurchaseReward>::leave(*this);
}

void playerSelection11::start() {
    // The previous scene may have left the game paused; at time scale 0 the bars would not move,
    // because update multiplies its easing step by it.
    world().setTimeScale(1.0f);
    engine::AudioListener::setPause(false);
    GetPlayerInfo();
}

void playerSelection11::update() {
    // Guards against an empty list and an index that GetPlayerInfo has not yet clamped.
    if (current >= 0 && static_cast<size_t>(current) < Players.size()) {
        Showroom::easeBars(Selection_UI, Players[static_cast<size_t>(current)],
                           0.3f * engine::Time::timeScale());
    }
}

void playerSelection11::GetPlayerInfo() {
    const int fixed = Showroom::clampedIndex(current, Players.size(), kLook.screen);
    if (fixed < 0) {
        engine::log().warn("playerSelection11: no cars in the list; nothing shown");
        return;
    }
    // Written back before drawing, so a later purchase or play acts on the same car that is
    // displayed.
    current = fixed;
    Showroom::show(Selection_UI, Players, current, kLook);
}

// The redraw also runs at the ends of the list, where the index does not change.
void playerSelection11::Previous() {
    Showroom::step(current, -1, Players.size());
    GetPlayerInfo();
}

void playerSelection11::Next() {
    Showroom::step(current, 1, Players.size());
    GetPlayerInfo();
}

void playerSelection11::checkPlayerPurchasing() {
    Showroom::refreshOwnership(Players);
}

void playerSelection11::buyPlayer() {
    // Only a completed payment redraws and clicks; any other outcome leaves the display as it was.
    // An ad unlock arrives separately through buyWithWatchVideo.
    if (Showroom::buy(Players, current, kLook.screen) == Showroom::Bought::Paid) {
        GetPlayerInfo();
        playBtnSound();
    }
}

void playerSelection11::buyWithWatchVideo() {
    // The grant applies to the car at current when the reward arrives, and a refused unlock
    // changes nothing on screen.
    if (Showroom::unlockByAd(Players, current, kLook.screen)) {
        GetPlayerInfo();
        playBtnSound();
    }
}

void playerSelection11::PlayLevel() {
    playBtnSound();
    // An empty list yields a negative index, which becomes 0 here, so neither of the two records
    // below receives a negative car.
    current = std::max(0, Showroom::clampedIndex(current, Players.size(), kLook.screen));
    // The template driving scene spawns "carnum"; "selectedPlayer" keeps the template's own record.
    VT_SaveData::Instance().setfinalPlayer(current);
    engine::Preferences::setInt(keys::carnum, current);
    VT_SaveData::Instance().showAd();
    Showroom::setShown(Selection_UI.LoadingScreen, true);
    startRoutine("waitAFrame", waitAFrame());
}

engine::Routine playerSelection11::waitAFrame() {
    co_await engine::next_frame();
}

void playerSelection11::BackBtn() {
    playBtnSound();
    Showroom::setShown(Selection_UI.LoadingScreen, true);
}

void playerSelection11::cutmizationActive() {
    playBtnSound();
}

void playerSelection11::playBtnSound() {
    VT_SoundManager::playClick();
}

} // namespace game
