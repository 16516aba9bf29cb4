/*
 * Drives the car selection screen: stepping through cars, buying or unlocking them, and starting
 * or leaving the level. The index in current is the shared state. Methods change it first and then
 * call GetPlayerInfo(), which brings it into range and redraws. Playing records the car before
 * loading the next scene in a routine. While customization is open, defaultPosition is false and
 * the camera belongs to that screen.
 */
#include "game/garage/VT_PlayerSelection.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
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

engine::Ref<VT_PlayerSelection> VT_PlayerSelection::instance;

namespace {

// The constant exists for its initializer, which registers the handler once during static
// initialization. The handler drops the reference so that nothing from before a process reset is
// taken for the live screen.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { VT_PlayerSelection::instance = nullptr; });
    return true;
}();

// Shared base settings; GetPlayerInfo() copies them because the customization entry depends on the
// scene's ifCustomization.
constexpr Showroom::Look kLook{"VT_PlayerSelection", true, false};

/// Blend of two rotations along the straight line between them, renormalised.
engine::Quat blendRotation(const engine::Quat& from, engine::Quat to, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // A quaternion and its negative are the same rotation. A dot product of -0.8 means the blend
    // would take the long way round, so the sign is flipped and it becomes 0.8.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    // The straight line cuts inside the unit sphere: halfway between two unit quaternions with dot
    // product 0 the length is about 0.71, so it must be scaled back to 1. The flip above also
    // keeps the sum away from zero.
    return glm::normalize(from * (1.0f - t) + to * t);
}

} // namespace

ENGINE_REFLECT(VT_PlayerSelection) {
    r.staticField("instance", &VT_PlayerSelection::instance);
    r.field("PreviousScene", &VT_PlayerSelection::PreviousScene);
    r.field("NextScene", &VT_PlayerSelection::NextScene);
    r.field("Selection_UI", &VT_PlayerSelection::Selection_UI);
    r.field("Players", &VT_PlayerSelection::Players);
    r.field("current", &VT_PlayerSelection::current);
    r.field("mainCamera", &VT_PlayerSelection::mainCamera);
    r.field("cameraDefaultPosition", &VT_PlayerSelection::cameraDefaultPosition);
    r.field("defaultPosition", &VT_PlayerSelection::defaultPosition);
    r.field("ifCustomization", &VT_PlayerSelection::ifCustomization);
    r.field("onCustomization", &VT_PlayerSelection::onCustomization);
    r.field("backtoPlayerSelection", &VT_PlayerSelection::backtoPlayerSelection);
    r.property("async", &VT_PlayerSelection::asyncProgress, &VT_PlayerSelection::setAsyncProgress);
    r.op("GetPlayerInfo", &VT_PlayerSelection::GetPlayerInfo);
    r.op("Previous", &VT_PlayerSelection::Previous);
    r.op("Next", &VT_PlayerSelection::Next);
    r.op("checkPlayerPurchasing", &VT_PlayerSelection::checkPlayerPurchasing);
    r.op("buyPlayer", &VT_PlayerSelection::buyPlayer);
    r.op("buyWithWatchVideo", &VT_PlayerSelection::buyWithWatchVideo);
    r.op("PlayLevel", &VT_PlayerSelection::PlayLevel);
    r.op("BackBtn", &VT_PlayerSelection::BackBtn);
    r.op("cutmizationActive", &VT_PlayerSelection::cutmizationActive);
    r.op("playBtnSound", &VT_PlayerSelection::playBtnSound);
}

void VT_PlayerSelection::awake() {
    instance = this;
    // Paired with leave() in onDestroy(), so a destroyed screen does not stay registered for
    // purchase rewards.
    RewardTargets<CarPurchaseReward>::join(*this, *this);
}

void VT_PlayerSelection::onDestroy() {
    RewardTargets<CarPurchaseReward>::leave(*this);
}

void VT_PlayerSelection::start() {
    // The easing in update() is multiplied by the time scale, so bars and camera would not move if
    // an earlier scene had left it at 0.
    world().setTimeScale(1.0f);
    engine::AudioListener::setPause(false);
    GetPlayerInfo();
}

void VT_PlayerSelection::update() {
    const float scale = engine::Time::timeScale();
    // Tested on each frame because current is a reflected field and the list may be empty.
    if (current >= 0 && static_cast<size_t>(current) < Players.size()) {
        Showroom::easeBars(Selection_UI, Players[static_cast<size_t>(current)], 0.3f * scale);
    }
    if (defaultPosition && mainCamera && cameraDefaultPosition) {
        engine::Transform& camera = mainCamera->transform();
        const engine::Transform& rest = cameraDefaultPosition->transform();
        // Half the remaining distance per update at scale 1, the same pace the customization
        // screen uses, so the handover between them looks even.
        const float t = 0.5f * scale;
        camera.setPositionAndRotation(engine::lerp(camera.position(), rest.position(), t),
                                      blendRotation(camera.rotation(), rest.rotation(), t));
    }
}

void VT_PlayerSelection::GetPlayerInfo() {
    const int fixed = Showroom::clampedIndex(current, Players.size(), kLook.screen);
    // A negative result means there is no car to show; current is then left unchanged.
    if (fixed < 0) {
        engine::log().warn("VT_PlayerSelection: no cars in the list; nothing shown");
        return;
    }
    current = fixed;
    Showroom::Look look = kLook;
    look.customizationEntry = ifCustomization;
    Showroom::show(Selection_UI, Players, current, look);
}

void VT_PlayerSelection::Previous() {
    Showroom::step(current, -1, Players.size());
    GetPlayerInfo();
}

void VT_PlayerSelection::Next() {
    Showroom::step(current, 1, Players.size());
    GetPlayerInfo();
}

void VT_PlayerSelection::checkPlayerPurchasing() {
    Showroom::refreshOwnership(Players);
}

void VT_PlayerSelection::buyPlayer() {
    // Any other result skips the redraw and the click sound.
    if (Showroom::buy(Players, current, kLook.screen) == Showroom::Bought::Paid) {
        GetPlayerInfo();
        playBtnSound();
    }
}

void VT_PlayerSelection::buyWithWatchVideo() {
    if (Showroom::unlockByAd(Players, current, kLook.screen)) {
        GetPlayerInfo();
        playBtnSound();
    }
}

void VT_PlayerSelection::PlayLevel() {
    playBtnSound();
    // An empty list gives a negative index, which max() turns into 0, so the saved car number is
    // never negative.
    current = std::max(0, Showroom::clampedIndex(current, Players.size(), kLook.screen));
    // The template driving scene spawns "carnum"; "selectedPlayer" keeps the template's own record.
    VT_SaveData::Instance().setfinalPlayer(current);
    // Written before the load begins, so the choice is already in place when the next scene
    // starts.
    engine::Preferences::setInt(keys::carnum, current);
    VT_SaveData::Instance().showAd();
    Showroom::setShown(Selection_UI.LoadingScreen, true);
    startRoutine("loadNextScene", loadNextScene());
}

engine::Routine VT_PlayerSelection::loadNextScene() {
    // Kept in the member so that asyncProgress() can report on it while the routine runs.
    async = world().loadSceneAsync(NextScene);
    if (!async) {
        engine::log().warn("VT_PlayerSelection: no scene '{}' to play", NextScene);
        co_return;
    }
    // A second shared owner: the loop goes on watching this load even if async is assigned another
    // one in the meantime.
    const std::shared_ptr<engine::AsyncLoad> load = async;
    // Polled frame by frame rather than through a capturing wait_until: GCC 12 destroys a lambda
    // temporary in a co_await expression twice, and the load's count went with it.
    while (!load->isDone()) {
        co_await engine::next_frame();
    }
}

void VT_PlayerSelection::BackBtn() {
    playBtnSound();
    Showroom::setShown(Selection_UI.LoadingScreen, true);
    if (!world().loadScene(PreviousScene)) {
        engine::log().warn("VT_PlayerSelection: no scene '{}' to go back to", PreviousScene);
    }
}

void VT_PlayerSelection::cutmizationActive() {
    playBtnSound();
    // The customization screen moves the camera now; easing it back as well would leave it halfway.
    // Closing that screen sets defaultPosition again.
    defaultPosition = false;
    onCustomization.raise();
}

void VT_PlayerSelection::playBtnSound() {
    VT_SoundManager::playClick();
}

float VT_PlayerSelection::asyncProgress() const {
    // -1 tells that no load is held, which sets it apart from a load that has just begun at 0.
    return async ? async->progress() : -1.0f;
}

// Completes the reflected property's getter and setter pair; the value is discarded.
void VT_PlayerSelection::setAsyncProgress(float) {
    engine::log().warn("VT_PlayerSelection.async follows the engine's load and cannot be set");
}

} // namespace game
