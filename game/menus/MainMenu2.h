#pragma once
// The template screen set's main menu ("VT_MainMenu"): play, the settings and exit dialogues, the
// master-volume slider, the rate and more-games links and the video-ad button that pays coins.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/Scenes.h"

#include <memory>
#include <string>

namespace game {

/// The first visit and the first play of a launch ("zerostart", "zerostart1" = 1, set by the splash)
/// show no interstitial; every later one asks for one.
class MainMenu2 : public engine::Component {
    ENGINE_COMPONENT(MainMenu2, engine::Component)

    /// Coins the video-ad button pays once the ad has been watched.
    static constexpr int kVideoAdCoins = 2500;
    /// The reward string that pays them.
    static constexpr const char* kVideoAdReward = "CASH 2500";

    Scenes NextScene = Scenes::VT_PlayerSelection;   ///< loaded by the play button
    engine::Ref<engine::GameObject> SettingDialogue; ///< settings dialogue
    engine::Ref<engine::GameObject> ExitDialogue;    ///< exit confirmation
    engine::Ref<engine::GameObject> LoadingScreen;   ///< shown while the next scene loads
    engine::Ref<engine::Slider> soundVolume;         ///< master volume, 0..1
    engine::Ref<engine::GameObject> adsunavilable;   ///< "no ad available" notice
    engine::Ref<engine::Text> totalCoins;            ///< coin display (its own component writes it)
    std::shared_ptr<engine::AudioClip> beat;         ///< menu music (not played by the menu itself)
    engine::Ref<engine::AudioSource> beatplayer;     ///< its player

    /// "zerostart" 1 becomes 2 and no ad is shown; otherwise showAds().
    void awake() override;
    /// Time scale 1, InitializeUI(), soundSetting().
    void start() override;
    /// While the back key is held, the exit dialogue shows.
    void update() override;

    /// An interstitial between template screens (VT_SaveData::showAd).
    void showAds();
    /// Hides the settings and exit dialogues and the loading picture.
    void InitializeUI();
    /// Puts the stored volume on the slider and on the master volume (silent while the settings
    /// have the sound off), and un-pauses the audio.
    void soundSetting();
    /// Click; an interstitial unless it is the first play of the launch; the loading picture; loads
    /// NextScene.
    void PlayBtn();
    void playBtnSound();
    /// Click, then shows `dialogue`.
    void DialogueOpen(engine::GameObject* dialogue);
    /// Click, then quits.
    void Exit();
    /// Stores the slider's value as the template volume, which sets the master volume.
    void updateSoundVolume();
    /// Click, then opens `link`.
    void ShowRateUs(const std::string& link);
    /// The store page of this game.
    void Rate_Us();
    void rateus();
    void rateus1();
    /// The maker's page in the store.
    void moregames();
    void openlink(const std::string& link);
    /// Asks for the rewarded ad that pays kVideoAdCoins into "coins" once watched; nothing without
    /// an ad manager.
    void videoads();
    /// Hides the "no ad available" notice.
    void myfunc2();

private:
    std::string beatName() const;
    void setBeatName(std::string name);
};

} // namespace game
