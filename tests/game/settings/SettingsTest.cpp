/*
 * Exercises the main settings panel against the stores it changes: the quality level, the saved
 * preferences, the master volume and the vehicle control mode. Most tests write stored values
 * first, then build a panel in a fresh TestWorld and step one frame, so that the panel's start
 * sees those values. They then call the panel's operations directly and compare the engine state,
 * the saved value and a short string telling which looks are shown. The last tests cover
 * neighbouring components on their own: the bare steering controls, the click player that outlives
 * its scene, and the component that applies the saved sound choice at launch.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/menus/VT_SoundManager.h"
#include "game/settings/Controls.h"
#include "game/settings/StoredSound.h"
#include "game/settings/graphics_chnager.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using engine::AudioListener;
using engine::Preferences;
using engine::QualitySettings;
using engine::Ref;
using engine::VehicleSettings;
using game::graphics_chnager;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The settings panel with a pair of looks per option, and a click player.
struct Panel {
    Ref<graphics_chnager> settings;
    Ref<engine::AudioSource> clicks;

    Panel(TestWorld& w, bool withSound = true) {
        w.build([&] {
            // Without sound, clicks stays an empty Ref, so a test that passes false must not read
            // it.
            if (withSound) {
                engine::GameObject* sound = w.make("SoundManager");
                auto* manager = sound->addComponent<game::VT_SoundManager>();
                clicks = sound->addComponent<engine::AudioSource>();
                clicks->playOnAwake = false;
                manager->soundSource = clicks;
                manager->buttonMainSound = engine::ClipSynth::click();
            }
            engine::GameObject* panel = w.make("Settings");
            settings = panel->addComponent<graphics_chnager>();
            // Index 0 holds the selected look and index 1 the unselected one; group() depends on
            // that order. Both start out shown, so an option that nothing has switched reads as
            // '?'.
            for (auto* looks : {&settings->lowGraphic, &settings->mediumGraphic, &settings->highGraphic,
                                &settings->steering, &settings->tilt, &settings->arrows, &settings->soundon,
                                &settings->soundoff}) {
                (*looks)[0] = w.make("Selected", panel);
                (*looks)[1] = w.make("Unselected", panel);
            }
        });
    }
    /// Which options of a group show their selected look (and only that: the unselected look is its
    /// exact opposite), as a string like "100".
    static std::string group(std::initializer_list<const graphics_chnager::Looks*> looks) {
        // Adds one character per option, in the order given. '?' means the two looks agree, both
        // shown or both hidden, so a switch that changed only one of them cannot pass as '1' or
        // '0'.
        std::string s;
        for (const auto* l : looks) {
            const bool on = (*l)[0]->activeSelf();
            s += (on == (*l)[1]->activeSelf()) ? '?' : (on ? '1' : '0');
        }
        return s;
    }
    std::string quality() const {
        return group({&settings->lowGraphic, &settings->mediumGraphic, &settings->highGraphic});
    }
    std::string steering() const { return group({&settings->steering, &settings->tilt, &settings->arrows}); }
    std::string sound() const { return group({&settings->soundon, &settings->soundoff}); }
};

} // namespace

TEST(graphics_chnager, AFreshInstallGetsHighQualityStoredWithOneClick) {
    TestWorld w;
    // No quality choice maps to level 0 (they give 1, 3 and 4), so reading 4 afterwards proves
    // that the start set it.
    QualitySettings::setQualityLevel(0);
    Panel p(w);
    w.step();
    EXPECT_EQ(QualitySettings::qualityLevel(), 4);
    EXPECT_EQ(Preferences::getString(keys::QualityLevel), "High");
    EXPECT_EQ(p.quality(), "001");
    EXPECT_EQ(p.clicks->oneShotsPlaying(), 1);
    // No "sound" yet (the first-run component was not here): the off look, volume untouched.
    EXPECT_EQ(p.sound(), "01");
}

TEST(graphics_chnager, StoredChoicesAreAppliedAtStartWithoutAClick) {
    struct Case {
        const char* stored;
        int level;
        const char* looks;
    };
    // "Ultra" matches no choice: the level stays at the 2 set below, the looks stay as built, and
    // the text is not replaced by "High". Only a missing key gets the default.
    for (auto [stored, level, looks] :
         {Case{"Low", 1, "100"}, Case{"Medium", 3, "010"}, Case{"High", 4, "001"}, Case{"Ultra", 2, "???"}}) {
        SCOPED_TRACE(stored);
        TestWorld w;
        // Level 2 is also outside the levels of the three known texts, so a start that applied
        // nothing would be noticed for each of them.
        QualitySettings::setQualityLevel(2);
        Preferences::setString(keys::QualityLevel, stored);
        // The scene's own looks (here: both looks of every option shown) stay for a text it does not know.
        Panel p(w);
        w.step();
        EXPECT_EQ(QualitySettings::qualityLevel(), level);
        EXPECT_EQ(Preferences::getString(keys::QualityLevel), stored) << "nothing is rewritten";
        EXPECT_EQ(p.clicks->oneShotsPlaying(), 0);
        EXPECT_EQ(p.quality(), looks);
    }
}

TEST(graphics_chnager, QualityButtonsSetStoreAndShowTheirLevel) {
    TestWorld w;
    // A stored choice is applied silently, so the clicks counted below come from the button calls
    // alone.
    Preferences::setString(keys::QualityLevel, "High");
    Panel p(w);
    w.step();
    struct Case {
        int id;
        int level;
        const char* text;
        const char* looks;
    };
    // The button id is not the engine level: ids 0, 1 and 2 set levels 1, 3 and 4.
    for (auto [id, level, text, looks] :
         {Case{0, 1, "Low", "100"}, Case{1, 3, "Medium", "010"}, Case{2, 4, "High", "001"}}) {
        p.settings->updateGraphics(id);
        EXPECT_EQ(QualitySettings::qualityLevel(), level);
        EXPECT_EQ(Preferences::getString(keys::QualityLevel), text);
        EXPECT_EQ(p.quality(), looks);
    }
    // No frame runs between the three calls, so their clicks are all still playing and can be
    // counted together.
    EXPECT_EQ(p.clicks->oneShotsPlaying(), 3);
    // One id past each end of the range. Both are refused as a whole: the level, the stored text
    // and the click count stay as button 2 left them.
    p.settings->updateGraphics(3);
    p.settings->updateGraphics(-1);
    EXPECT_EQ(QualitySettings::qualityLevel(), 4);
    EXPECT_EQ(Preferences::getString(keys::QualityLevel), "High");
    EXPECT_EQ(p.clicks->oneShotsPlaying(), 3);
}

TEST(graphics_chnager, WithoutASoundManagerTheButtonsStillWork) {
    TestWorld w;
    Panel p(w, false);
    // With no quality stored, this start takes the fresh-install path, which normally clicks, so
    // the start has to cope with the absent player as well as the button does.
    w.step();
    p.settings->updateGraphics(0);
    EXPECT_EQ(QualitySettings::qualityLevel(), 1);
}

TEST(graphics_chnager, SoundOnAndOffAreStoredAndSetTheMasterVolume) {
    TestWorld w;
    Preferences::setInt(keys::sound, 1);
    Panel p(w);
    w.step();
    EXPECT_EQ(p.sound(), "10");
    p.settings->soundmanage(0);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::getInt(keys::sound, -1), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(p.sound(), "01");
    // A button value other than 0 or 1 changes nothing, so the off state from the call before
    // remains. A stored value is read more loosely at start, where 5 counts as on.
    p.settings->soundmanage(7);
    EXPECT_EQ(Preferences::getInt(keys::sound, -1), 0);
    EXPECT_EQ(p.sound(), "01");
    p.settings->soundmanage(1);
    EXPECT_EQ(Preferences::getInt(keys::sound), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(p.sound(), "10");
}

TEST(graphics_chnager, TheStoredSoundIsShownAndOnlyOnTurnsTheVolumeUp) {
    struct Case {
        int stored;
        float volumeBefore;
        float volumeAfter;
        const char* looks;
    };
    // A stored 1 or 5 shows the on look and raises the volume from 0.3 to 1. A stored 0 shows the
    // off look but leaves 0.3 in place, so this panel's start does not mute; StoredSound does that
    // at launch.
    for (auto [stored, before, after, looks] :
         {Case{1, 0.3f, 1.0f, "10"}, Case{0, 0.3f, 0.3f, "01"}, Case{5, 0.3f, 1.0f, "10"}}) {
        SCOPED_TRACE("sound " + std::to_string(stored));
        TestWorld w;
        AudioListener::setVolume(before);
        Preferences::setInt(keys::sound, stored);
        Panel p(w);
        w.step();
        EXPECT_FLOAT_EQ(AudioListener::volume(), after);
        EXPECT_EQ(p.sound(), looks);
    }
    TestWorld w;
    // This world has no stored sound, so the panel begins with the off look, and that is what
    // loadsound must leave standing.
    Panel p(w);
    w.step();
    p.settings->loadsound(0.5f); // neither on nor off: nothing changes
    EXPECT_EQ(p.sound(), "01");
}

TEST(graphics_chnager, SteeringChoicesSetTheModeAndTheLookFollowsTheMode) {
    TestWorld w;
    // Set before the panel is built, to show that the first look comes from the current mode. In
    // the strings below the order is wheel, tilt, arrows.
    VehicleSettings::setMobileControlMode(VehicleSettings::kTilt);
    Panel p(w);
    w.step();
    EXPECT_EQ(p.steering(), "010");

    p.settings->stering_controller();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kSteeringWheel);
    EXPECT_EQ(p.steering(), "100");
    p.settings->arrow_controller();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTouchButtons);
    EXPECT_EQ(p.steering(), "001");
    p.settings->tilt_controller();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTilt);
    EXPECT_EQ(p.steering(), "010");
    EXPECT_TRUE(engine::logContains("tiltclick"));
    // Not stored: a relaunch starts again from the package's default.
    EXPECT_FALSE(Preferences::hasKey("Stearing"));
}

TEST(Controls, SetTheModeAndNothingElse) {
    TestWorld w;
    auto* controls = w.make("Controls")->addComponent<game::Controls>();
    // There is no panel or look here, so the control mode is the only result to check. The later
    // two calls each ask for a mode other than the one just set, so a call that did nothing would
    // fail.
    controls->stering_controller();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kSteeringWheel);
    controls->tilt_controller();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTilt);
    controls->arrow_controller();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTouchButtons);
}

TEST(VT_SoundManager, TheNewestManagerClicksAndSurvivesSceneLoads) {
    TestWorld w;
    w->setBuildList({{"A", [](engine::SceneBuild& b) { b.world().createObject("A root"); }},
                     {"B", [](engine::SceneBuild& b) { b.world().createObject("B root"); }}});
    w->loadScene(0);
    w.step();
    game::VT_SoundManager::playClick(); // none yet: nothing, and no failure

    // Builds a manager inside the scene that is loaded at the time. It returns a Ref and not a
    // plain pointer, so the test can still ask after a scene load whether the source exists.
    auto makeManager = [&](const char* name) {
        Ref<engine::AudioSource> source;
        w.build([&] {
            engine::GameObject* o = w.make(name);
            auto* m = o->addComponent<game::VT_SoundManager>();
            source = o->addComponent<engine::AudioSource>();
            source->playOnAwake = false;
            m->soundSource = source;
            m->setButtonMainSoundName("click");
        });
        return source;
    };
    Ref<engine::AudioSource> first = makeManager("Sound 1");
    Ref<engine::AudioSource> second = makeManager("Sound 2");
    // No step has run since the managers were built, so the second one must already have taken
    // over as the current instance. Only its source plays.
    game::VT_SoundManager::playClick();
    EXPECT_EQ(first->oneShotsPlaying(), 0);
    EXPECT_EQ(second->oneShotsPlaying(), 1);

    // Loading "B" removes "A root", while both managers, built during scene "A", must live on.
    w->loadScene(1);
    w.step();
    ASSERT_TRUE(second);
    EXPECT_TRUE(first) << "older managers are kept too";
    EXPECT_EQ(game::VT_SoundManager::instance.get()->gameObject().name(), "Sound 2");
    EXPECT_EQ(w->find("A root"), nullptr);
}

TEST(StoredSound, TheStoredChoiceIsInEffectFromLaunch) {
    struct Case {
        int stored; // -1: missing
        float volume;
    };
    // Only an exact 0 or 1 acts here. A missing key and a stored 7 both leave the volume at 0.4,
    // whereas the panel's start treats other values such as 5 as on.
    for (auto [stored, volume] : {Case{-1, 0.4f}, Case{0, 0.0f}, Case{1, 1.0f}, Case{7, 0.4f}}) {
        SCOPED_TRACE("sound " + std::to_string(stored));
        TestWorld w;
        // 0.4 differs from both volumes that a choice can set, so an untouched volume is easy to
        // tell apart.
        AudioListener::setVolume(0.4f);
        if (stored >= 0) {
            Preferences::setInt(keys::sound, stored);
        }
        w.make("StoredSound")->addComponent<game::StoredSound>();
        w.step();
        EXPECT_FLOAT_EQ(AudioListener::volume(), volume);
    }
}
