/*
 * Drives a settings panel with three groups of options: quality, steering and sound. The click
 * operations apply a choice to the engine and redraw its group, while start goes the other way,
 * reading the current state and redrawing to match. Every redraw ends in choose, which marks one
 * option and unmarks the rest of its group. Quality and sound are written to Preferences here, but
 * steering is only handed to VehicleSettings and read back from it. loadsound can be overridden,
 * so a derived panel may change what start does with the stored sound.
 */
#include "game/settings/graphics_chnager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/Keys.h"

namespace game {

using engine::Preferences;
using engine::VehicleSettings;

namespace {

/// The three quality choices: stored text and engine level, by choice number.
struct Quality {
    const char* text;
    int level;
};
// The index is the graphicID of the buttons: 1 gives "Medium" and engine level 3. loadGraphic
// matches stored values against these texts, so renaming one makes choices already saved under it
// unrecognised.
constexpr Quality kQualities[] = {{"Low", 1}, {"Medium", 3}, {"High", 4}};

void setShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) {
        o->setActive(shown);
    }
}

} // namespace

ENGINE_REFLECT(graphics_chnager) {
    r.field("lowGraphic", &graphics_chnager::lowGraphic);
    r.field("mediumGraphic", &graphics_chnager::mediumGraphic);
    r.field("highGraphic", &graphics_chnager::highGraphic);
    r.field("steering", &graphics_chnager::steering);
    r.field("tilt", &graphics_chnager::tilt);
    r.field("arrows", &graphics_chnager::arrows);
    r.field("soundon", &graphics_chnager::soundon);
    r.field("soundoff", &graphics_chnager::soundoff);
    r.op("updateGraphics", &graphics_chnager::updateGraphics);
    r.op("acticveLowGraphics", &graphics_chnager::acticveLowGraphics);
    r.op("acticveMediumGraphics", &graphics_chnager::acticveMediumGraphics);
    r.op("acticveHighGraphics", &graphics_chnager::acticveHighGraphics);
    r.op("stering_controller", &graphics_chnager::stering_controller);
    r.op("tilt_controller", &graphics_chnager::tilt_controller);
    r.op("arrow_controller", &graphics_chnager::arrow_controller);
    r.op("acticvesteering", &graphics_chnager::acticvesteering);
    r.op("acticvetilt", &graphics_chnager::acticvetilt);
    r.op("acticvearrows", &graphics_chnager::acticvearrows);
    r.op("soundmanage", &graphics_chnager::soundmanage);
    r.op("activatesound", &graphics_chnager::activatesound);
    r.op("disactivatesound", &graphics_chnager::disactivatesound);
    r.op("loadcontroller", &graphics_chnager::loadcontroller);
    r.op("loadGraphic", &graphics_chnager::loadGraphic);
    r.op("loadsound", &graphics_chnager::loadsound);
}

// Index 0 of a Looks is the object shown while the option is chosen, index 1 the one shown while
// it is not. choose(tilt, {&steering, &arrows}) therefore shows tilt[0], steering[1] and arrows[1]
// and hides their counterparts. An option left out of the call keeps its old look. Empty
// references are skipped by setShown.
void graphics_chnager::choose(Looks& chosen, std::initializer_list<Looks*> others) {
    setShown(chosen[0], true);
    setShown(chosen[1], false);
    for (Looks* other : others) {
        setShown((*other)[0], false);
        setShown((*other)[1], true);
    }
}

void graphics_chnager::start() {
    loadcontroller();
    loadGraphic();
    // Without a stored value this passes 0, which shows the off look.
    loadsound(static_cast<float>(Preferences::getInt(keys::sound, 0)));
}

void graphics_chnager::updateGraphics(int graphicID) {
    // Other ids would read outside kQualities, so they are dropped before anything is applied,
    // stored or played.
    if (graphicID < 0 || graphicID > 2) {
        return;
    }
    const Quality& q = kQualities[graphicID];
    engine::QualitySettings::setQualityLevel(q.level, true);
    Preferences::setString(keys::QualityLevel, q.text);
    VT_SoundManager::playClick();
    showQuality(graphicID);
}

// Callers pass 0 to 2 only; anything other than 0 or 1 would land on High.
void graphics_chnager::showQuality(int id) {
    if (id == 0) {
        acticveLowGraphics();
    } else if (id == 1) {
        acticveMediumGraphics();
    } else {
        acticveHighGraphics();
    }
}

void graphics_chnager::acticveLowGraphics() {
    choose(lowGraphic, {&mediumGraphic, &highGraphic});
}

void graphics_chnager::acticveMediumGraphics() {
    choose(mediumGraphic, {&lowGraphic, &highGraphic});
}

void graphics_chnager::acticveHighGraphics() {
    choose(highGraphic, {&lowGraphic, &mediumGraphic});
}

void graphics_chnager::stering_controller() {
    VehicleSettings::setMobileControlMode(VehicleSettings::kSteeringWheel);
    acticvesteering();
}

void graphics_chnager::tilt_controller() {
    engine::log().info("tiltclick");
    // The look can change before the mode is set because choose never reads the mode.
    acticvetilt();
    VehicleSettings::setMobileControlMode(VehicleSettings::kTilt);
}

void graphics_chnager::arrow_controller() {
    acticvearrows();
    VehicleSettings::setMobileControlMode(VehicleSettings::kTouchButtons);
}

void graphics_chnager::acticvesteering() {
    choose(steering, {&tilt, &arrows});
}

void graphics_chnager::acticvetilt() {
    choose(tilt, {&steering, &arrows});
}

void graphics_chnager::acticvearrows() {
    choose(arrows, {&steering, &tilt});
}

// Preference, volume and look change together, so the panel shows the same choice when it next
// starts. Values other than 0 and 1 change nothing.
void graphics_chnager::soundmanage(int a) {
    if (a == 1) {
        Preferences::setInt(keys::sound, 1);
        engine::AudioListener::setVolume(1.0f);
        activatesound();
    } else if (a == 0) {
        Preferences::setInt(keys::sound, 0);
        engine::AudioListener::setVolume(0.0f);
        disactivatesound();
    }
}

void graphics_chnager::activatesound() {
    choose(soundon, {&soundoff});
}

// Sound is a group of two, so a single other option is unmarked: soundoff[0] and soundon[1] end up
// visible.
void graphics_chnager::disactivatesound() {
    choose(soundoff, {&soundon});
}

// Only redraws; the mode already in force is not set again. An unlisted mode leaves the looks as
// they were.
void graphics_chnager::loadcontroller() {
    switch (VehicleSettings::mobileControlMode()) {
    case VehicleSettings::kSteeringWheel:
        acticvesteering();
        break;
    case VehicleSettings::kTilt:
        acticvetilt();
        break;
    case VehicleSettings::kTouchButtons:
        acticvearrows();
        break;
    default:
        break;
    }
}

void graphics_chnager::loadGraphic() {
    if (!Preferences::hasKey(keys::QualityLevel)) {
        // With no stored choice this takes the full click path: High is applied at level 4 and
        // stored, and the click sounds if a manager is live.
        updateGraphics(2);
        return;
    }
    const std::string stored = Preferences::getString(keys::QualityLevel);
    for (int id = 0; id < 3; ++id) {
        if (stored == kQualities[id].text) {
            // Applied directly, not through updateGraphics, so restoring a choice neither stores
            // it again nor plays the click. A stored "Low" matches id 0 and sets level 1.
            engine::QualitySettings::setQualityLevel(kQualities[id].level, true);
            showQuality(id);
            return;
        }
    }
    engine::log().warn("settings: stored quality '{}' is not one of Low, Medium, High; left as it is",
                       stored);
}

// The on branch raises the volume, but the off branch only redraws and leaves the volume alone.
// The exact comparison works because start converts an integer, and 0 becomes exactly 0.0f.
// Negative values and fractions between 0 and 1 do nothing.
void graphics_chnager::loadsound(float a) {
    if (a >= 1.0f) {
        engine::AudioListener::setVolume(1.0f);
        activatesound();
    } else if (a == 0.0f) {
        disactivatesound();
    }
}

} // namespace game
