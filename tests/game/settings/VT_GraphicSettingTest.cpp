/*
 * Checks the template's settings panel, which handles quality and steering as the main panel does
 * but differs on sound: its start shows the stored choice without applying it to the volume. Each
 * behaviour test prepares the saved values, builds the panel in a fresh TestWorld and steps a
 * frame so that the start runs. It then presses buttons by calling the operations and compares
 * engine state, preferences and looks. A separate test needs no world and checks that the panel's
 * fields and operations can be found by name through reflection.
 */
#include "game/settings/VT_GraphicSetting.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/Keys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using engine::AudioListener;
using engine::Preferences;
using engine::QualitySettings;
using engine::Ref;
using engine::VehicleSettings;
using game::VT_GraphicSetting;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The template's settings panel with a pair of looks per option, and a click player.
struct Panel {
    // Refs to the components under test. The click source is always present here, so each test may
    // count its one-shots.
    Ref<VT_GraphicSetting> settings;
    Ref<engine::AudioSource> clicks;

    explicit Panel(TestWorld& w) {
        w.build([&] {
            engine::GameObject* sound = w.make("SoundManager");
            auto* manager = sound->addComponent<game::VT_SoundManager>();
            clicks = sound->addComponent<engine::AudioSource>();
            clicks->playOnAwake = false;
            manager->soundSource = clicks;
            manager->buttonMainSound = engine::ClipSynth::click();
            engine::GameObject* panel = w.make("Settings");
            settings = panel->addComponent<VT_GraphicSetting>();
            // The selected look goes to index 0 and the unselected one to index 1, the order in
            // which group() reads them.
            for (auto* looks : {&settings->lowGraphic, &settings->mediumGraphic, &settings->highGraphic,
                                &settings->steering, &settings->tilt, &settings->arrows, &settings->soundon,
                                &settings->soundoff}) {
                (*looks)[0] = w.make("Selected", panel);
                (*looks)[1] = w.make("Unselected", panel);
            }
        });
    }
    /// Which options of a group show their selected look, "1" or "0" each ("?" when both looks agree).
    static std::string group(std::initializer_list<const VT_GraphicSetting::Looks*> looks) {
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

TEST(VT_GraphicSetting, EveryFieldAndOperationIsReachedByName) {
    const engine::TypeInfo& type = VT_GraphicSetting::staticType();
    EXPECT_EQ(type.name(), "VT_GraphicSetting");
    // The lookup is by string, so these spellings are part of the contract. Renaming a member
    // without keeping its registered name makes findField or findOperation return null.
    for (const char* field : {"lowGraphic", "mediumGraphic", "highGraphic", "steering", "tilt", "arrows",
                              "soundon", "soundoff"}) {
        EXPECT_NE(type.findField(field), nullptr) << field;
    }
    for (const char* op : {"updateGraphics", "acticveLowGraphics", "acticveMediumGraphics",
                           "acticveHighGraphics", "stering_controller", "tilt_controller", "arrow_controller",
                           "acticvesteering", "acticvetilt", "acticvearrows", "soundmanage", "activatesound",
                           "disactivatesound", "loadcontroller", "loadGraphic", "loadsound"}) {
        EXPECT_NE(type.findOperation(op), nullptr) << op;
    }
}

TEST(VT_GraphicSetting, AFreshInstallGetsHighQualityStoredWithOneClick) {
    TestWorld w;
    // Level 0 belongs to no choice, so the 4 read below can only come from the start.
    QualitySettings::setQualityLevel(0);
    Panel p(w);
    w.step();
    EXPECT_EQ(QualitySettings::qualityLevel(), 4);
    EXPECT_EQ(Preferences::getString(keys::QualityLevel), "High");
    EXPECT_EQ(p.quality(), "001");
    EXPECT_EQ(p.clicks->oneShotsPlaying(), 1);
    EXPECT_EQ(p.sound(), "01") << "no \"sound\" yet: the off look";
}

TEST(VT_GraphicSetting, TheStoredSoundIsShownButTheVolumeIsLeftAlone) {
    struct Case {
        int stored;
        const char* looks;
    };
    // A stored 1 or 7 shows on and 0 shows off, while -1 switches neither option, which leaves
    // both pairs at '?'. Here -1 is really written to the preferences; it does not mean a missing
    // key.
    for (auto [stored, looks] : {Case{1, "10"}, Case{0, "01"}, Case{7, "10"}, Case{-1, "??"}}) {
        SCOPED_TRACE(stored);
        TestWorld w;
        Preferences::setInt(keys::sound, stored);
        // Neither 0 nor 1, so a start that applied the stored choice to the volume would be caught
        // in both directions.
        AudioListener::setVolume(0.4f);
        Panel p(w);
        // The scene's own looks (both shown) stay for a value outside the table.
        for (auto* l : {&p.settings->soundon, &p.settings->soundoff}) {
            (*l)[0]->setActive(true);
            (*l)[1]->setActive(true);
        }
        w.step();
        EXPECT_EQ(p.sound(), looks);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    }
}

TEST(VT_GraphicSetting, TheSoundButtonsStoreAndSetTheVolume) {
    struct Case {
        int a;
        int stored; // -1: left missing
        float volume;
        const char* looks;
    };
    // The value 2 is refused: no key is written and the volume stays at 0.5. Its "01" comes from
    // the start, which shows the off look when nothing is stored, and not from the button.
    for (auto [a, stored, volume, looks] :
         {Case{1, 1, 1.0f, "10"}, Case{0, 0, 0.0f, "01"}, Case{2, -1, 0.5f, "01"}}) {
        SCOPED_TRACE(a);
        TestWorld w;
        Panel p(w);
        w.step();
        // Set after the start has run, so that 0.5 is exactly what the button call finds.
        AudioListener::setVolume(0.5f);
        p.settings->soundmanage(a);
        // The start must not create the key either, or the refused case would find one.
        EXPECT_EQ(Preferences::hasKey(keys::sound), stored >= 0);
        if (stored >= 0) {
            EXPECT_EQ(Preferences::getInt(keys::sound), stored);
        }
        EXPECT_FLOAT_EQ(AudioListener::volume(), volume);
        EXPECT_EQ(p.sound(), looks);
    }
}

TEST(VT_GraphicSetting, QualityAndSteeringButtonsBehaveAsTheMainPanels) {
    TestWorld w;
    // Both choices are in place before the panel exists, so its start has to pick them up. A
    // stored quality also keeps the start silent, hence the zero clicks below.
    Preferences::setString(keys::QualityLevel, "Low");
    VehicleSettings::setMobileControlMode(VehicleSettings::kTilt);
    Panel p(w);
    w.step();
    EXPECT_EQ(QualitySettings::qualityLevel(), 1);
    EXPECT_EQ(p.quality(), "100");
    EXPECT_EQ(p.steering(), "010");
    EXPECT_EQ(p.clicks->oneShotsPlaying(), 0);
    p.settings->updateGraphics(1);
    EXPECT_EQ(QualitySettings::qualityLevel(), 3);
    EXPECT_EQ(Preferences::getString(keys::QualityLevel), "Medium");
    p.settings->updateGraphics(3);
    // This 3 is the level that button 1 set for "Medium". It only happens to equal the refused id,
    // which is why the looks are checked as well.
    EXPECT_EQ(QualitySettings::qualityLevel(), 3) << "no fourth choice";
    EXPECT_EQ(p.quality(), "010");
    p.settings->stering_controller();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kSteeringWheel);
    EXPECT_EQ(p.steering(), "100");
    p.settings->arrow_controller();
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTouchButtons);
    EXPECT_EQ(p.steering(), "001");
}
