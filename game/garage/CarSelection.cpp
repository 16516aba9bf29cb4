/*
 * Steps through a row of cars and keeps the display, the ownership flags and the chosen car in
 * line with Preferences. Next and Previous move the index i and call show, which redraws the car
 * object, price and statistics and passes the ownership flag to showOwned. showOwned switches
 * between the play and buy buttons and stores an owned car as the selected one, so browsing past a
 * car that is not owned leaves the earlier choice alone. A purchase or an ad reward sets the flag
 * and goes through showOwned too.
 */
#include "game/garage/CarSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/state/Keys.h"

#include <algorithm>
#include <string>

namespace game {

using engine::Preferences;

ENGINE_REFLECT(CarSelection) {
    r.field("cars", &CarSelection::cars);
    r.field("prices", &CarSelection::prices);
    r.field("playbtn", &CarSelection::playbtn);
    r.field("buybtn", &CarSelection::buybtn);
    r.field("Pricetxt", &CarSelection::Pricetxt);
    r.field("coins", &CarSelection::coins);
    r.field("prv_hide", &CarSelection::prv_hide);
    r.field("NXTBTN", &CarSelection::NXTBTN);
    r.field("BCKBTN", &CarSelection::BCKBTN);
    r.field("mainMenu", &CarSelection::mainMenu);
    r.field("carselection", &CarSelection::carselection);
    r.field("i", &CarSelection::i);
    r.field("names", &CarSelection::names);
    r.field("topSpeeds", &CarSelection::topSpeeds);
    r.field("accelerations", &CarSelection::accelerations);
    r.field("handlings", &CarSelection::handlings);
    r.field("extras", &CarSelection::extras);
    r.field("nameText", &CarSelection::nameText);
    r.field("speedText", &CarSelection::speedText);
    r.field("accelerationText", &CarSelection::accelerationText);
    r.field("handlingText", &CarSelection::handlingText);
    r.field("extrasText", &CarSelection::extrasText);
    r.field("speedBar", &CarSelection::speedBar);
    r.field("accelerationBar", &CarSelection::accelerationBar);
    r.field("handlingBar", &CarSelection::handlingBar);
    r.field("noCash", &CarSelection::noCash);
    r.op("Next", &CarSelection::Next);
    r.op("Previous", &CarSelection::Previous);
    r.op("Buy", &CarSelection::Buy);
    r.op("Play_Game", &CarSelection::Play_Game);
    r.op("back", &CarSelection::back);
    r.op("watchadColor", &CarSelection::watchadColor);
    r.op("rewardCash_unlock_color", &CarSelection::rewardCash_unlock_color);
}

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

} // namespace

void CarSelection::awake() {
    RewardTargets<CarUnlockReward>::join(*this, *this);
}

void CarSelection::onDestroy() {
    // Pairs with the join in awake, so that this shop stops being a reward target once it is
    // destroyed.
    RewardTargets<CarUnlockReward>::leave(*this);
}

void CarSelection::start() {
    // Writes the balance back under its own key: an existing balance is unchanged, and on a first
    // run the key comes into being with 0.
    Preferences::setInt(keys::GoldAmount, Preferences::getInt(keys::GoldAmount, 0));
    setShown(prv_hide, false);
    // Car 0 is owned without a purchase. This has to come before the first show, which reads the
    // ownership flag.
    Preferences::setInt(keys::car(0), 1);
    i = Preferences::getInt(keys::selectedCar, 0);
    if (i < 0 || i > kLastCar) {
        // Only cars 0 to 4 exist; showing another would leave the shop with no car at all.
        engine::log().warn("car shop: stored car {} does not exist; showing car 0", i);
        i = 0;
    }
    Next();
    Previous();
}

void CarSelection::update() {
    // The cash counts to a new balance in real time, as every cash display does.
    const int gold = Preferences::getInt(keys::GoldAmount, 0);
    // advance stands first in the condition, so the count goes on even when no coins text is set.
    if (m_cash.advance(gold, engine::Time::unscaledDeltaTime()) && coins) {
        coins->text = std::to_string(m_cash.shown());
    }
}

namespace {

/// The entry `index` of a statistics list, or -1 when the list has none.
int entry(const std::vector<int>& list, size_t index) {
    return index < list.size() ? list[index] : -1;
}

void setStat(const engine::Ref<engine::Text>& text, const engine::Ref<engine::Image>& bar, int value,
             int full, const char* unit) {
    if (text) {
        // A value of 0 is a real figure and is written out; a negative one, which entry gives for
        // a missing figure, leaves the text blank.
        text->text = value < 0 ? std::string() : std::to_string(value) + unit;
    }
    if (bar) {
        // The casts keep the division from truncating: 180 of 240 fills 0.75 of the bar, and 260
        // of 240 is held at 1.
        bar->setFillAmount(
            value < 0 ? 0.0f : std::clamp(static_cast<float>(value) / static_cast<float>(full), 0.0f, 1.0f));
    }
}

} // namespace

void CarSelection::showStats(size_t index) {
    if (nameText) {
        nameText->text = index < names.size() ? names[index] : std::string();
    }
    if (extrasText) {
        extrasText->text = index < extras.size() ? extras[index] : std::string();
    }
    setStat(speedText, speedBar, entry(topSpeeds, index), kFullBarSpeed, " KM/H");
    setStat(accelerationText, accelerationBar, entry(accelerations, index), 100, "");
    setStat(handlingText, handlingBar, entry(handlings, index), 100, "");
}

void CarSelection::show() {
    // The answer to the last car's purchase does not stay over the next car.
    if (noCash) {
        noCash->close();
    }
    for (const auto& car : cars) {
        setShown(car, false);
    }
    const auto index = static_cast<size_t>(i);
    if (index < cars.size()) {
        setShown(cars[index], true);
    } else {
        engine::log().warn("car shop: no car object {}", i);
    }
    if (Pricetxt) {
        Pricetxt->text = index < prices.size() ? std::to_string(prices[index]) : std::string();
    }
    showStats(index);
    showOwned(Preferences::getInt(keys::car(i), 0) == 1);
}

void CarSelection::showOwned(bool owned) {
    setShown(playbtn, owned);
    setShown(buybtn, !owned);
    if (owned) {
        Preferences::setInt(keys::selectedCar, i);
    }
}

void CarSelection::Next() {
    if (i < kLastCar) {
        ++i;
    }
    show();
    if (i == kLastCar) {
        setShown(NXTBTN, false);
    }
    // After a step forward i is at least 1, so there is a car to go back to.
    setShown(BCKBTN, true);
}

void CarSelection::Previous() {
    if (i > 0) {
        --i;
    }
    show();
    if (i == 0) {
        setShown(BCKBTN, false);
    }
    setShown(NXTBTN, true);
}

void CarSelection::Buy() {
    const auto index = static_cast<size_t>(i);
    // The price list may be shorter than the row of cars. A car without an entry can be looked at,
    // with a blank price, but not bought.
    if (i < 0 || index >= prices.size()) {
        engine::log().warn("car shop: car {} has no price; nothing bought", i);
        return;
    }
    const int gold = Preferences::getInt(keys::GoldAmount, 0);
    // An owned car is never charged for again (its buy button is hidden, but the operation is open).
    const bool owned = Preferences::getInt(keys::car(i), 0) == 1;
    // Exact cash is enough: a balance of 3000 buys a car priced 3000 and leaves 0.
    if (!owned && gold >= prices[index]) {
        Preferences::setInt(keys::car(i), 1);
        Preferences::setInt(keys::GoldAmount, gold - prices[index]);
    } else if (!owned && noCash) {
        noCash->open();
    }
    // Reads the flag back, so one call serves a purchase, a refusal and a car already owned. It is
    // showOwned rather than show because show would close the notice that was just opened.
    showOwned(Preferences::getInt(keys::car(i), 0) == 1);
}

void CarSelection::Play_Game() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->Tessen_Korva();
    }
}

void CarSelection::back() {
    if (noCash) {
        noCash->close();
    }
    setShown(mainMenu, true);
    setShown(carselection, false);
}

void CarSelection::watchadColor() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("cars");
    }
}

// showOwned gets true directly because the flag is not stored until the line after it; the call
// also makes this car the selected one.
void CarSelection::rewardCash_unlock_color() {
    showOwned(true);
    Preferences::setInt(keys::car(i), 1);
}

} // namespace game
