/*
 * Previews, buys and chooses a body colour for one car, with ownership and the choice kept in
 * preferences. ColorChange sets `number`, and buy and the ad reward later act on that index, so it
 * carries the selection from one button press to the next. After writing to the store they call
 * refreshMarks, which works out locks and ticks from the stored values instead of a copy in
 * memory. Between awake and onDestroy the picker is joined as a target for the colour ad reward.
 */
#include "game/garage/ColorPicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "game/ads/AdCalls.h"
#include "game/state/Keys.h"

namespace game {

using engine::Preferences;

ENGINE_REFLECT(ColorPicker) {
    r.field("car", &ColorPicker::car);
    r.field("price", &ColorPicker::price);
    r.field("playbtn", &ColorPicker::playbtn);
    r.field("buybtn", &ColorPicker::buybtn);
    r.field("number", &ColorPicker::number);
    r.field("locks", &ColorPicker::locks);
    r.field("ticks", &ColorPicker::ticks);
    r.field("noCash", &ColorPicker::noCash);
    r.op("ColorChange", &ColorPicker::ColorChange);
    r.op("buy", &ColorPicker::buy);
    r.op("watchadColor", &ColorPicker::watchadColor);
    r.op("rewardCash_unlock_color", &ColorPicker::rewardCash_unlock_color);
    r.op("refreshMarks", &ColorPicker::refreshMarks);
}

bool ColorPicker::colorOf(int index, engine::Vec4& out) {
    if (index < 0 || index >= static_cast<int>(kColors.size())) {
        return false;
    }
    out = kColors[static_cast<size_t>(index)];
    return true;
}

void ColorPicker::awake() {
    RewardTargets<ColourUnlockReward>::join(*this, *this);
}

void ColorPicker::onDestroy() {
    RewardTargets<ColourUnlockReward>::leave(*this);
}

// Colour 1 is also the fallback refreshMarks uses for the chosen colour, so with an empty store
// the picker opens with one owned colour, and that one has the tick.
void ColorPicker::start() {
    Preferences::setInt(keys::color(1), 1);
    refreshMarks();
}

void ColorPicker::refreshMarks() {
    const int chosen = Preferences::getInt(keys::selectedcolor, 1);
    for (size_t k = 0; k < kColors.size(); ++k) {
        const int index = static_cast<int>(k);
        const bool owned = Preferences::getInt(keys::color(index), 0) == 1;
        // The mark lists may be shorter than the colour table or have unset entries; those
        // swatches are skipped.
        if (k < locks.size() && locks[k]) {
            locks[k]->setActive(!owned);
        }
        if (k < ticks.size() && ticks[k]) {
            // A tick needs ownership as well as the choice, so a stored choice that is not owned
            // shows its lock and no tick.
            ticks[k]->setActive(owned && index == chosen);
        }
    }
}

// An index outside the table, or a car without a renderer or material, leaves the paint as it was.
// `logOutside` only decides whether a bad index is logged.
void ColorPicker::paint(int index, bool logOutside) {
    engine::Vec4 colour;
    if (!colorOf(index, colour)) {
        if (logOutside) {
            engine::log().info("Incorrect intelligence level.");
        }
        return;
    }
    engine::MeshRenderer* renderer = car ? car->getComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    if (renderer == nullptr || renderer->material() == nullptr) {
        engine::log().warn("colour picker: no car paint to colour");
        return;
    }
    renderer->setColor(colour);
}

void ColorPicker::showOwned(bool owned) {
    if (playbtn) {
        playbtn->setActive(owned);
    }
    if (buybtn) {
        buybtn->setActive(!owned);
    }
}

// `number` is set before ownership is looked up, so a preview also becomes the colour that buy and
// the ad reward act on.
void ColorPicker::ColorChange(int index) {
    number = index;
    if (noCash) {
        noCash->close(); // it answered the last colour's purchase
    }
    if (Preferences::getInt(keys::color(index), 0) == 1) {
        paint(index, true);
        Preferences::setInt(keys::selectedcolor, number);
        showOwned(true);
    } else {
        // A preview: the colour is shown but not chosen.
        paint(index, false);
        showOwned(false);
    }
    refreshMarks();
}

void ColorPicker::buy() {
    engine::Vec4 unused;
    if (!colorOf(number, unused)) {
        // Only the six colours exist; taking cash for another index would buy nothing.
        engine::log().warn("colour picker: colour {} is not for sale", number);
        return;
    }
    const int gold = Preferences::getInt(keys::GoldAmount, 0);
    // An owned colour is never charged for again.
    const bool owned = Preferences::getInt(keys::color(number), 0) == 1;
    // With 1500 gold and a price of 1000, 500 is stored and the colour becomes owned. With 800
    // nothing is written and the dialogue opens.
    if (!owned && gold >= price) {
        Preferences::setInt(keys::GoldAmount, gold - price);
        Preferences::setInt(keys::color(number), 1);
    } else if (!owned && noCash) {
        noCash->open();
    }
    // Ownership is read again because the purchase above may just have set it. A new purchase and
    // a colour owned before both end up chosen here, without a second charge.
    if (Preferences::getInt(keys::color(number), 0) == 1) {
        showOwned(true);
        Preferences::setInt(keys::selectedcolor, number);
    } else {
        showOwned(false);
    }
    refreshMarks();
}

void ColorPicker::watchadColor() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("color");
    }
}

// Unlocks whichever colour `number` holds when the reward arrives, and leaves the gold balance
// alone.
void ColorPicker::rewardCash_unlock_color() {
    engine::Vec4 unused;
    if (!colorOf(number, unused)) {
        engine::log().warn("colour picker: colour {} does not exist; the ad unlocks nothing", number);
        return;
    }
    showOwned(true);
    Preferences::setInt(keys::color(number), 1);
    Preferences::setInt(keys::selectedcolor, number);
    refreshMarks();
}

} // namespace game
