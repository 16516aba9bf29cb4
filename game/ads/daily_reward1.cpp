/*
 * Turns two stored values, the time of the last claim and the 1-based day to claim next, into the
 * state of a row of day buttons. onEnable reads both and opens the day that is due. The button
 * operations all end in claim, which asks for an ad and, once one starts, stores the new time and
 * day. A claim leaves the following day shut until the panel is enabled again, because onEnable is
 * the one place that opens a day.
 */
#include "game/ads/daily_reward1.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/DateTimeText.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/RewardPanelParts.h"
#include "game/state/Keys.h"

#include <algorithm>
#include <array>

namespace game {

ENGINE_REFLECT(daily_reward1) {
    r.field("buttons", &daily_reward1::buttons);
    r.field("you_have", &daily_reward1::you_have);
    r.field("adsunavilable", &daily_reward1::adsunavilable);
    r.field("current_button", &daily_reward1::current_button);
    r.property("currentDate", &daily_reward1::currentDateText, &daily_reward1::setCurrentDateText);
    r.property("oldDate", &daily_reward1::oldDateText, &daily_reward1::setOldDateText);
    r.field("khan", &daily_reward1::khan);
    r.field("price", &daily_reward1::price);
    r.op("button", &daily_reward1::button);
    r.op("button1", &daily_reward1::button1);
    r.op("button2", &daily_reward1::button2);
    r.op("button3", &daily_reward1::button3);
    r.op("button4", &daily_reward1::button4);
    r.op("button5", &daily_reward1::button5);
    r.op("button6", &daily_reward1::button6);
    r.op("myfunc", &daily_reward1::myfunc);
    r.op("myfunc2", &daily_reward1::myfunc2);
}

namespace {

// The position is the 0-based day, so the entries must stay in calendar order. A shorter list
// would still compile and leave the last days with an empty reward string.
constexpr std::array<std::string_view, daily_reward1::kDays> kDayRewards = {
    "CASH 1000", "CASH 2500", "CASH 5000", "CASH 15000", "CASH 25000", "CASH 35000", "Tesla_Cybertruck",
};
constexpr std::string_view kOwnedCarReward = "CASH 50000";

void showChild(engine::Component& widget, size_t index, bool shown) {
    engine::GameObject& o = widget.gameObject();
    if (index < o.childCount()) {
        o.child(index)->setActive(shown);
    }
}

void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

} // namespace

std::string_view daily_reward1::rewardOfDay(int index) {
    return index >= 0 && index < kDays ? kDayRewards[static_cast<size_t>(index)] : std::string_view();
}

// Goes from a 0-based day to the 1-based number of the day after it, hence the plus 2: index 0
// gives 2, index 5 gives 7, and index 6 wraps to 1.
int daily_reward1::nextDayAfter(int index) {
    return index >= kDays - 1 ? 1 : index + 2;
}

// Gives null both for an index past the list and for an unset reference, so callers test the
// pointer and a scene with fewer than kDays buttons is tolerated.
engine::Button* daily_reward1::dayButton(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) {
        return nullptr;
    }
    return buttons[static_cast<size_t>(index)].get();
}

void daily_reward1::onEnable() {
    // Every button starts unclaimed and switched on again: a day claimed earlier in this scene's
    // life is claimable once more when the cycle wraps round to it.
    for (int k = 0; k < kDays; ++k) {
        if (engine::Button* b = dayButton(k)) {
            b->setEnabled(true);
            b->interactable = false;
            showChild(*b, 0, false);
            showChild(*b, 1, false);
        }
    }
    // The stored day counts from 1 and the field from 0: a stored 3 becomes 2, and a missing value
    // becomes -1, which the check below takes as a fresh start without a warning.
    current_button = engine::Preferences::getInt(keys::current_button, 0) - 1;
    if (current_button < 0 || current_button >= kDays) {
        // Never claimed (nothing stored) or out of the cycle: day 1 is next.
        if (current_button != -1) {
            engine::log().warn("daily_reward1: stored day {} is outside the week; day 1 is next",
                               current_button + 1);
        }
        current_button = 0;
    }
    const std::string stored = engine::Preferences::getString(keys::date);
    if (stored.empty() && current_button != 0) {
        // Days claimed without a claim time: the week cannot go on from them, so it starts again.
        engine::log().warn("daily_reward1: day {} is stored without a claim time; day 1 is next",
                           current_button + 1);
        current_button = 0;
    }
    // The days already claimed in this cycle: drawn as claimed, and never pressable.
    for (int k = current_button - 1; k >= 0; --k) {
        // With current_button at 2, indices 1 and 0 are marked; at 0, which is also the case after
        // the wrap from day 7, no button is.
        if (engine::Button* b = dayButton(k)) {
            b->interactable = true;
            showChild(*b, 0, false);
            showChild(*b, 1, true);
            b->setEnabled(false);
        }
    }
    engine::Button* next = dayButton(current_button);
    // Without a claim time current_button is 0 by now, so day 1 opens with no waiting period.
    if (stored.empty()) {
        if (engine::Button* first = dayButton(0)) {
            showChild(*first, 0, true);
            first->interactable = true;
        }
        return;
    }
    currentDate = engine::DeviceServices::current().now();
    const auto claimed = engine::decodeDateTime(stored);
    if (claimed) {
        oldDate = *claimed;
        // Whole days, truncated toward zero: a clock set back gives a negative wait, never a day.
        const auto days = std::chrono::duration_cast<std::chrono::days>(currentDate - oldDate).count();
        // A wait of 23 hours and 59 minutes truncates to 0 days and keeps the day shut; 24 hours
        // give 1 and open it.
        if (days < 1) {
            return;
        }
    }
    // An unreadable claim time (logged by the decoder) counts as long ago, so the cycle goes on.
    if (next != nullptr) {
        showChild(*next, 0, true);
        next->interactable = true;
    }
}

void daily_reward1::claim(int index) {
    std::string_view reward = rewardOfDay(index);
    if (index == kDays - 1 &&
        engine::Preferences::getString(keys::UnlockedPlayer(kDaySevenCar)) == "Purchased") {
        // The notice explains the swap to coins. The ad is requested all the same, and myfunc
        // takes the notice down after kNoticeSeconds.
        show(you_have, true);
        engine::DeviceServices::current().vibrate();
        reward = kOwnedCarReward;
        invoke("myfunc", kNoticeSeconds, &daily_reward1::myfunc);
    }
    if (reward_panel::requestAd(reward, "daily_reward1")) {
        // One reading of the clock serves both fields and the stored text, so the next wait is
        // counted from a single moment.
        currentDate = engine::DeviceServices::current().now();
        oldDate = currentDate;
        engine::Preferences::setString(keys::date, engine::encodeDateTime(currentDate));
        const int next = nextDayAfter(index);
        engine::Preferences::setInt(keys::current_button, next);
        current_button = next - 1;
        if (engine::Button* b = dayButton(index)) {
            showChild(*b, 0, false);
            showChild(*b, 1, true);
            b->setEnabled(false);
        }
        return;
    }
    // No ad: nothing stored, the day stays claimable.
    engine::DeviceServices::current().vibrate();
    show(adsunavilable, true);
    invoke("myfunc2", kNoticeSeconds, &daily_reward1::myfunc2);
}

void daily_reward1::button() {
    claim(0);
}
void daily_reward1::button1() {
    claim(1);
}
void daily_reward1::button2() {
    claim(2);
}
void daily_reward1::button3() {
    claim(3);
}
void daily_reward1::button4() {
    claim(4);
}
void daily_reward1::button5() {
    claim(5);
}
void daily_reward1::button6() {
    claim(6);
}

void daily_reward1::myfunc() {
    show(you_have, false);
}

void daily_reward1::myfunc2() {
    show(adsunavilable, false);
}

// These accessors work on the time points in memory; the stored claim time is written in claim.
std::string daily_reward1::currentDateText() const {
    return reward_panel::timeText(currentDate);
}
void daily_reward1::setCurrentDateText(std::string text) {
    reward_panel::readTime(text, currentDate);
}
std::string daily_reward1::oldDateText() const {
    return reward_panel::timeText(oldDate);
}
void daily_reward1::setOldDateText(std::string text) {
    reward_panel::readTime(text, oldDate);
}

} // namespace game
