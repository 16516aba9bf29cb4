/*
 * Gives typed access to stored keys, each getter supplying the default for a key not yet written.
 * Coin and gem writes also raise a notification, to which displays subscribe. Volume and ads leave
 * through two hooks held here and filled from outside, so this code needs no direct call into
 * either.
 */
#include "game/state/VT_SaveData.h"

#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"

namespace game {
namespace {

using engine::Preferences;

// A function-local static is built on first use, so a hook can be installed whatever order static
// objects are initialised in.
std::function<void(float)>& masterVolumeHook() {
    static std::function<void(float)> hook;
    return hook;
}

std::function<void()>& showAdHook() {
    static std::function<void()> hook;
    return hook;
}

/// A relaunch starts with no listeners and CurrentLevel 0, as a new process would.
const bool kResetRegistered = [] {
    // The two hooks are not touched here, so they stay installed across a reset.
    engine::ProcessState::onReset([] {
        VT_SaveData::allCashUpdate().clear();
        VT_SaveData::allGemsUpdate().clear();
        VT_SaveData::Instance().CurrentLevel = 0;
    });
    return true;
}();

} // namespace

VT_SaveData& VT_SaveData::Instance() {
    // Allocated and never deleted, so the reference stays valid even while static objects are
    // being destroyed at exit.
    static VT_SaveData* instance = new VT_SaveData();
    return *instance;
}

Notification<>& VT_SaveData::allCashUpdate() {
    static Notification<> n;
    return n;
}

Notification<>& VT_SaveData::allGemsUpdate() {
    static Notification<> n;
    return n;
}

int VT_SaveData::Coins() const {
    return Preferences::getInt(keys::coins, 0);
}

void VT_SaveData::setCoins(int value) {
    Preferences::setInt(keys::coins, value);
    // Comes after the write because listeners such as CashUpdate read the store again; it is
    // raised even when the value is unchanged.
    allCashUpdate().raise();
}

int VT_SaveData::Gems() const {
    return Preferences::getInt(keys::gems, 0);
}

void VT_SaveData::setGems(int value) {
    Preferences::setInt(keys::gems, value);
    allGemsUpdate().raise();
}

int VT_SaveData::Level() const {
    return Preferences::getInt(keys::Level, 1);
}

void VT_SaveData::setLevel(int value) {
    Preferences::setInt(keys::Level, value);
}

int VT_SaveData::ModeID() const {
    return Preferences::getInt(keys::playMode, 1);
}

void VT_SaveData::setModeID(int value) {
    Preferences::setInt(keys::playMode, value);
}

int VT_SaveData::finalPlayer() const {
    return Preferences::getInt(keys::selectedPlayer, 0);
}

void VT_SaveData::setfinalPlayer(int value) {
    Preferences::setInt(keys::selectedPlayer, value);
}

float VT_SaveData::soundVolume() const {
    return Preferences::getFloat(keys::SoundVolume, 1.0f);
}

void VT_SaveData::setsoundVolume(float value) {
    Preferences::setFloat(keys::SoundVolume, value);
    const float stored = Preferences::getFloat(keys::SoundVolume, 1.0f);
    // Calling an empty std::function throws, so the hook is tested first.
    if (masterVolumeHook()) {
        masterVolumeHook()(stored);
    }
}

void VT_SaveData::setMasterVolumeHook(std::function<void(float)> hook) {
    masterVolumeHook() = std::move(hook);
}

void VT_SaveData::showAd() {
    if (showAdHook()) {
        showAdHook()();
    }
}

void VT_SaveData::setShowAdHook(std::function<void()> hook) {
    showAdHook() = std::move(hook);
}

} // namespace game
