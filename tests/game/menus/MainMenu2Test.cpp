/*
 * Builds a MainMenu2 in a fresh TestWorld for each test or table row and checks what it does to
 * the stored preferences, the speakers, the current scene and the device. The Menu fixture wires
 * the component to its objects; tests then step the world where a frame matters, call a button
 * method directly and read the effect back. Preferences, time scale, listener volume and the
 * VT_SaveData hooks are reached through static calls, so the values a row depends on are written
 * before its fixture is built.
 */
#include "game/menus/MainMenu2.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Slider.h"
#include "game/GameKinds.h"
#include "game/ads/AdCalls.h"
#include "game/menus/MenuTestSupport.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <gtest/gtest.h>

#include <string>

using engine::AudioListener;
using engine::GameObject;
using engine::Preferences;
using engine::Ref;
using game::MainMenu2;
using game::VT_SaveData;
using menus_test::markerScene;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// Counts the interstitials the template screens ask for, for the life of the fixture.
struct AdCounter {
    int asked = 0;
    AdCounter() {
        // The hook holds a pointer to this counter, so it must not be called once the counter is
        // gone; the destructor therefore installs the game's hooks again.
        VT_SaveData::setShowAdHook([this] { ++asked; });
    }
    ~AdCounter() { game::installGameHooks(); }
};

/// The template menu with its dialogues, slider and a click player, in a scene "VT_MainMenu" whose
/// play button leads to "VT_PlayerSelection".
struct Menu {
    Ref<MainMenu2> menu;
    Ref<GameObject> settings, exitDialogue, loading, noAds;
    Ref<engine::Slider> slider;
    Ref<engine::AudioSource> clicks;

    explicit Menu(TestWorld& w) {
        w.build([&] {
            GameObject* sound = w.make("SoundManager");
            auto* manager = sound->addComponent<game::VT_SoundManager>();
            clicks = sound->addComponent<engine::AudioSource>();
            clicks->playOnAwake = false;
            manager->soundSource = clicks;
            manager->buttonMainSound = engine::ClipSynth::click();

            GameObject* root = w.make("Menu");
            menu = root->addComponent<MainMenu2>();
            settings = w.make("Settings", root);
            exitDialogue = w.make("Exit", root);
            loading = w.make("Loading", root);
            noAds = w.make("NoAds", root);
            slider = w.make("Volume", root)->addComponent<engine::Slider>();
            menu->SettingDialogue = settings;
            menu->ExitDialogue = exitDialogue;
            menu->LoadingScreen = loading;
            menu->adsunavilable = noAds;
            menu->soundVolume = slider;
        });
    }
};

} // namespace

TEST(MainMenu2, TheFirstVisitAndFirstPlayOfALaunchShowNoInterstitial) {
    struct Case {
        // Only the value 1 keeps a call silent, and that call moves its key on to 2. Row 1/2
        // therefore stays silent on arrival and asks on Play, which shows that zerostart rules the
        // arrival and zerostart1 the play button. Missing keys do not count as a first visit: both
        // calls ask, and the keys still read 0 afterwards.
        int zerostart, zerostart1; // -1: missing
        int adsOnArrival, adsOnPlay;
        int storedAfter, stored1After;
    };
    for (auto [zs, zs1, arrival, play, after, after1] :
         {Case{1, 1, 0, 0, 2, 2}, Case{2, 2, 1, 1, 2, 2}, Case{-1, -1, 1, 1, 0, 0}, Case{1, 2, 0, 1, 2, 2}}) {
        SCOPED_TRACE(std::to_string(zs) + "/" + std::to_string(zs1));
        TestWorld w;
        AdCounter ads;
        if (zs >= 0) {
            Preferences::setInt(keys::zerostart, zs);
        }
        if (zs1 >= 0) {
            Preferences::setInt(keys::zerostart1, zs1);
        }
        Menu m(w);
        EXPECT_EQ(ads.asked, arrival);
        m.menu->PlayBtn();
        // The counter is a running total, so row 2/2 expects 1 on arrival and 2 after Play.
        EXPECT_EQ(ads.asked, arrival + play);
        EXPECT_EQ(Preferences::getInt(keys::zerostart), after);
        EXPECT_EQ(Preferences::getInt(keys::zerostart1), after1);
    }
}

TEST(MainMenu2, StartHidesTheDialoguesAndPlayLoadsTheNextScene) {
    TestWorld w;
    w->setBuildList({markerScene("VT_MainMenu"), markerScene("VT_PlayerSelection")});
    menus_test::open(w, 0);
    engine::Time::setTimeScale(0.3f);
    Menu m(w);
    w.step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    for (const auto& o : {m.settings, m.exitDialogue, m.loading}) {
        EXPECT_FALSE(o->activeSelf()) << o->name();
    }
    m.menu->PlayBtn();
    // The scene change waits for the next step, so the loading screen and the click are checked
    // here, while the menu is still up.
    EXPECT_TRUE(m.loading->activeSelf());
    EXPECT_EQ(m.clicks->oneShotsPlaying(), 1);
    w.step();
    EXPECT_EQ(w->activeSceneName(), "VT_PlayerSelection");
}

TEST(MainMenu2, PlayIntoASceneMissingFromTheBuildListStaysWithALogLine) {
    TestWorld w;
    w->setBuildList({markerScene("VT_MainMenu")});
    menus_test::open(w, 0);
    Menu m(w);
    // The build list holds one scene, index 0, so 9 points past its end. The load must fail
    // softly: the menu scene stays open and a log line tells why.
    m.menu->NextScene = static_cast<game::Scenes>(9);
    w.step();
    m.menu->PlayBtn();
    w.step();
    EXPECT_EQ(w->activeSceneName(), "VT_MainMenu");
    EXPECT_TRUE(engine::logContains("is not in the build list"));
}

TEST(MainMenu2, TheStoredVolumeIsOnTheSliderAndInTheSpeakersAtStart) {
    struct Case {
        // The slider shows the stored volume even when sound is off: with 0.6 and sound 0 it
        // stands at 0.6 while the speakers get 0. A missing sound key counts as on, and a missing
        // volume as 1.
        float stored; // < 0: missing
        int sound;    // -1: missing
        float slider, master;
    };
    for (auto [stored, sound, slider, master] : {Case{0.3f, 1, 0.3f, 0.3f}, Case{-1.0f, -1, 1.0f, 1.0f},
                                                 Case{0.6f, -1, 0.6f, 0.6f}, Case{0.6f, 0, 0.6f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(stored) + ", sound " + std::to_string(sound));
        TestWorld w;
        if (stored >= 0.0f) {
            Preferences::setFloat(keys::SoundVolume, stored);
        }
        if (sound >= 0) {
            Preferences::setInt(keys::sound, sound);
        }
        // The speakers start loud and paused, so a quieter result and the lifted pause must come
        // from the menu.
        AudioListener::setVolume(1.0f);
        AudioListener::setPause(true);
        Menu m(w);
        w.step();
        EXPECT_FLOAT_EQ(m.slider->value(), slider);
        EXPECT_FLOAT_EQ(AudioListener::volume(), master);
        EXPECT_FALSE(AudioListener::pause());
    }
}

TEST(MainMenu2, MovingTheSliderStoresAndSetsTheVolume) {
    TestWorld w;
    // The game puts its speakers behind the save data for every world it builds.
    VT_SaveData::setMasterVolumeHook([](float volume) { AudioListener::setVolume(volume); });
    Menu m(w);
    w.step();
    // The fixture connects no slider callback, so the move is followed by a direct call of the
    // handler.
    m.slider->setValue(0.3f);
    m.menu->updateSoundVolume();
    EXPECT_FLOAT_EQ(Preferences::getFloat(keys::SoundVolume), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    // After a relaunch the menu puts it back.
    w.relaunch();
    // Full volume again, so that the 0.3 read below must come from the stored value and not from
    // what was left in the speakers.
    AudioListener::setVolume(1.0f);
    Menu again(w);
    w.step();
    EXPECT_FLOAT_EQ(again.slider->value(), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    VT_SaveData::setMasterVolumeHook({});
}

TEST(MainMenu2, HoldingTheBackKeyKeepsTheExitDialogueOpen) {
    TestWorld w;
    Menu m(w);
    w.step();
    EXPECT_FALSE(m.exitDialogue->activeSelf());
    // The menu looks at whether the key is down in a step, not at the moment it goes down. So a
    // dialogue closed while the key is held comes back on the next step, and stays closed only
    // after the release.
    engine::Input::current().pressKey("Escape");
    w.step();
    EXPECT_TRUE(m.exitDialogue->activeSelf());
    m.exitDialogue->setActive(false); // the dialogue's own "no" button
    w.step();
    EXPECT_TRUE(m.exitDialogue->activeSelf()) << "still held";
    engine::Input::current().releaseKey("Escape");
    m.exitDialogue->setActive(false);
    w.step(2);
    EXPECT_FALSE(m.exitDialogue->activeSelf());
}

TEST(MainMenu2, DialogueButtonsClickAndShowOrHide) {
    TestWorld w;
    Menu m(w);
    w.step();
    m.menu->DialogueOpen(m.settings.get());
    EXPECT_TRUE(m.settings->activeSelf());
    EXPECT_EQ(m.clicks->oneShotsPlaying(), 1);
    m.menu->DialogueOpen(nullptr);
    EXPECT_TRUE(engine::logContains("no dialogue to open"));
    m.menu->myfunc2();
    EXPECT_FALSE(m.noAds->activeSelf());
    m.menu->Exit();
    EXPECT_TRUE(w.device().quitRequested());
}

TEST(MainMenu2, LinksOpenTheStorePages) {
    TestWorld w;
    Menu m(w);
    m.menu->Rate_Us();
    m.menu->rateus();
    m.menu->rateus1();
    m.menu->moregames();
    m.menu->openlink("https://tarmacgames.example/news");
    m.menu->ShowRateUs("https://tarmacgames.example/rate");
    const auto& urls = w.device().openedUrls();
    // Stops the test on a wrong count, since the indexing below would otherwise read past the end.
    ASSERT_EQ(urls.size(), 6u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(urls[k], "https://play.google.com/store/apps/details?id=com.tarmacgames.tarmac");
    }
    // With position 0, rfind matches only at the start of the string, so this checks the prefix
    // and leaves the developer id open.
    EXPECT_EQ(urls[3].rfind("https://play.google.com/store/apps/developer?id=", 0), 0u);
    EXPECT_EQ(urls[4], "https://tarmacgames.example/news");
    EXPECT_EQ(urls[5], "https://tarmacgames.example/rate");
}

TEST(MainMenu2, TheVideoAdPaysTwentyFiveHundredCoinsOnceWatched) {
    for (bool withAds : {false, true}) {
        SCOPED_TRACE(withAds ? "ad manager" : "no ad manager");
        TestWorld w;
        // A device the ad manager does not advertise on grants the reward at once.
        w.device().setSystemMemoryMB(1024);
        VT_SaveData::Instance().setCoins(100);
        // Without an AdCalls in the world the reward is not granted, so the balance stays at 100
        // and the listener is not called.
        if (withAds) {
            w.make("Ads")->addComponent<game::AdCalls>();
        }
        Menu m(w);
        w.step();
        int heard = 0;
        auto listener = VT_SaveData::allCashUpdate().add([&] { ++heard; });
        m.menu->videoads();
        // The event is static and the listener refers to a local of this pass, so it is removed
        // before the pass ends.
        VT_SaveData::allCashUpdate().remove(listener);
        EXPECT_EQ(VT_SaveData::Instance().Coins(), withAds ? 100 + MainMenu2::kVideoAdCoins : 100);
        EXPECT_EQ(heard, withAds ? 1 : 0) << "the coin display hears the payment";
    }
}

TEST(MainMenu2, TheVideoAdPaysNothingWhileTheAdIsOnlyStarted) {
    TestWorld w;
    // A device the ad manager advertises on: the ad starts (or waits to load) and pays only when watched.
    w.device().setSystemMemoryMB(4096);
    w.make("Ads")->addComponent<game::AdCalls>();
    Menu m(w);
    w.step();
    m.menu->videoads();
    // This test stores no coins, so 0 means that starting the ad has paid nothing.
    EXPECT_EQ(VT_SaveData::Instance().Coins(), 0);
}
