/*
 * Drives the main menu: it closes the dialogues and restores the sound at start, then answers the
 * buttons. Ads are requested when the menu wakes and when play is pressed, except that each of
 * these is skipped once while its "zerostart" key still reads 1. Volume travels through the saved
 * data: the slider writes it there, and the next start reads it back for both slider and listener.
 * Rating and link buttons all end in GameLinks::open.
 */
#include "game/menus/MainMenu2.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/menus/GameLinks.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

namespace game {

using engine::Preferences;

namespace {

void setShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) {
        o->setActive(shown);
    }
}

/// "zerostart" / "zerostart1": 1 (just set by the splash) becomes 2 and says so.
bool firstOfLaunch(const char* key) {
    // Only an exact 1 counts. With 1 stored the first call writes 2 and returns true, and the next
    // finds 2 and returns false. A missing key reads as 0 and also gives false.
    if (Preferences::getInt(key, 0) != 1) {
        return false;
    }
    Preferences::setInt(key, 2);
    return true;
}

} // namespace

ENGINE_REFLECT(MainMenu2) {
    r.field("NextScene", &MainMenu2::NextScene);
    r.field("SettingDialogue", &MainMenu2::SettingDialogue);
    r.field("ExitDialogue", &MainMenu2::ExitDialogue);
    r.field("LoadingScreen", &MainMenu2::LoadingScreen);
    r.field("soundVolume", &MainMenu2::soundVolume);
    r.field("adsunavilable", &MainMenu2::adsunavilable);
    r.field("totalCoins", &MainMenu2::totalCoins);
    r.property("beat", &MainMenu2::beatName, &MainMenu2::setBeatName);
    r.field("beatplayer", &MainMenu2::beatplayer);
    r.op("showAds", &MainMenu2::showAds);
    r.op("InitializeUI", &MainMenu2::InitializeUI);
    r.op("soundSetting", &MainMenu2::soundSetting);
    r.op("PlayBtn", &MainMenu2::PlayBtn);
    r.op("playBtnSound", &MainMenu2::playBtnSound);
    r.op("DialogueOpen", &MainMenu2::DialogueOpen);
    r.op("Exit", &MainMenu2::Exit);
    r.op("updateSoundVolume", &MainMenu2::updateSoundVolume);
    r.op("ShowRateUs", &MainMenu2::ShowRateUs);
    r.op("Rate_Us", &MainMenu2::Rate_Us);
    r.op("rateus", &MainMenu2::rateus);
    r.op("rateus1", &MainMenu2::rateus1);
    r.op("moregames", &MainMenu2::moregames);
    r.op("openlink", &MainMenu2::openlink);
    r.op("videoads", &MainMenu2::videoads);
    r.op("myfunc2", &MainMenu2::myfunc2);
}

void MainMenu2::awake() {
    // The call itself uses up the mark, so it must run once per wake-up; an extra call would let
    // the ad through on the first menu.
    if (!firstOfLaunch(keys::zerostart)) {
        showAds();
    }
}

void MainMenu2::start() {
    engine::Time::setTimeScale(1.0f);
    InitializeUI();
    soundSetting();
}

void MainMenu2::update() {
    const engine::Input& input = engine::Input::current();
    // Escape is also the phone's back button (Input treats them as one key).
    if (input.getKey("Escape")) {
        // Only ever opens the dialogue; pressing the key again does not close it.
        setShown(ExitDialogue, true);
    }
}

void MainMenu2::showAds() {
    VT_SaveData::Instance().showAd();
}

void MainMenu2::InitializeUI() {
    setShown(SettingDialogue, false);
    setShown(ExitDialogue, false);
    setShown(LoadingScreen, false);
}

void MainMenu2::soundSetting() {
    const float volume = VT_SaveData::Instance().soundVolume();
    if (soundVolume) {
        // Filled in silently, so restoring the slider is not taken for a change made by the
        // player.
        soundVolume->setValueWithoutNotify(volume);
    }
    // A relaunch starts at full volume; the player's choice is put back here, unless the settings
    // panel has the sound switched off.
    const bool soundOff = Preferences::hasKey(keys::sound) && Preferences::getInt(keys::sound, 0) == 0;
    engine::AudioListener::setVolume(soundOff ? 0.0f : volume);
    engine::AudioListener::setPause(false);
}

void MainMenu2::PlayBtn() {
    VT_SoundManager::playClick();
    // Uses its own key, so the first play of a launch goes without an ad whether or not the menu's
    // skip has been used.
    if (!firstOfLaunch(keys::zerostart1)) {
        VT_SaveData::Instance().showAd();
    }
    // Made active before the load is requested, so it covers the change of scene.
    setShown(LoadingScreen, true);
    world().loadScene(sceneName(NextScene));
}

void MainMenu2::playBtnSound() {
    VT_SoundManager::playClick();
}

void MainMenu2::DialogueOpen(engine::GameObject* dialogue) {
    VT_SoundManager::playClick();
    // The dialogue comes from whatever the button passes, so an unset one is logged and the menu
    // stays as it was.
    if (dialogue == nullptr) {
        engine::log().warn("main menu: no dialogue to open");
        return;
    }
    dialogue->setActive(true);
}

void MainMenu2::Exit() {
    VT_SoundManager::playClick();
    engine::DeviceServices::current().quit();
}

void MainMenu2::updateSoundVolume() {
    if (!soundVolume) {
        engine::log().warn("main menu: no volume slider to read");
        return;
    }
    // Goes to the saved data only; the listener's volume is not set in this method.
    VT_SaveData::Instance().setsoundVolume(soundVolume->value());
}

void MainMenu2::ShowRateUs(const std::string& link) {
    VT_SoundManager::playClick();
    GameLinks::open(link);
}

void MainMenu2::Rate_Us() {
    GameLinks::open(GameLinks::storePage());
}

// Same step as Rate_Us under another registered name; operations are found by name, so removing
// one would cut off bindings that use it.
void MainMenu2::rateus() {
    Rate_Us();
}

void MainMenu2::rateus1() {
    Rate_Us();
}

void MainMenu2::moregames() {
    GameLinks::open(GameLinks::kDeveloperPage);
}

void MainMenu2::openlink(const std::string& link) {
    GameLinks::open(link);
}

// Does nothing without an ad manager. The amount is handed over with the request, and no coins are
// added here.
void MainMenu2::videoads() {
    // Paid from the rewarded-ad table once the ad has been watched to the end, into "coins".
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo(kVideoAdReward);
    }
}

void MainMenu2::myfunc2() {
    setShown(adsunavilable, false);
}

std::string MainMenu2::beatName() const {
    return beat ? beat->name() : "";
}

void MainMenu2::setBeatName(std::string name) {
    // A name that yields no clip leaves the current one in place, so `beat` is never cleared this
    // way.
    if (auto clip = engine::ClipSynth::byName(name)) {
        beat = std::move(clip);
    }
}

} // namespace game
