/*
 * Runs two separate rewards on one panel: a free-cash button locked for a number of minutes after
 * each claim, and a ladder of ad-backed steps that open one after another. The free-cash lock is
 * stored in preferences and so survives a restart, while the ladder lives in memory and starts
 * again on every enable. A ladder press that gets its ad starts a one-second countdown, whose end
 * makes the next button pressable. Without an ad, a notice appears for a short time instead.
 */
#include "game/ads/daily_reward.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/DateTimeText.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardPanelParts.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

#include <array>

namespace game {

ENGINE_REFLECT(daily_reward) {
    r.field("buttton", &daily_reward::buttton);
    r.field("buttons", &daily_reward::buttons);
    r.field("inconvenience", &daily_reward::inconvenience);
    r.field("timee", &daily_reward::timee);
    r.field("timeeactive", &daily_reward::timeeactive);
    r.field("buttonnum", &daily_reward::buttonnum);
    r.property("currentDate", &daily_reward::currentDateText, &daily_reward::setCurrentDateText);
    r.property("oldDate", &daily_reward::oldDateText, &daily_reward::setOldDateText);
    r.field("khan", &daily_reward::khan);
    r.field("price", &daily_reward::price);
    r.op("button", &daily_reward::button);
    r.op("button1", &daily_reward::button1);
    r.op("button2", &daily_reward::button2);
    r.op("button3", &daily_reward::button3);
    r.op("button4", &daily_reward::button4);
    r.op("button5", &daily_reward::button5);
    r.op("continueif", &daily_reward::continueif);
    r.op("second11", &daily_reward::second11);
    r.op("attheend", &daily_reward::attheend);
}

namespace {

// Indexed by ladder step. Each string must match a reward dispatch entry exactly, otherwise the
// watched ad would pay nothing.
constexpr std::array<std::string_view, daily_reward::kLadderSteps> kStepRewards = {
    "CASH 5000", "CASH 10000", "CASH 15000", "CASH 20000", "CASH 30000",
};

// Checks the index first, so a button built with fewer children gives null rather than an
// out-of-range access.
engine::GameObject* childOf(engine::GameObject& o, size_t index) {
    return index < o.childCount() ? o.child(index) : nullptr;
}

void setChildText(engine::GameObject& o, size_t index, std::string text) {
    engine::GameObject* c = childOf(o, index);
    if (engine::Text* t = c ? c->getComponent<engine::Text>() : nullptr) {
        t->text = std::move(text);
    }
}

void showChild(engine::GameObject& o, size_t index, bool shown) {
    if (engine::GameObject* c = childOf(o, index)) {
        c->setActive(shown);
    }
}

} // namespace

// An index outside the ladder gives an empty view instead of reading past the array.
std::string_view daily_reward::rewardOfStep(int index) {
    return index >= 0 && index < kLadderSteps ? kStepRewards[static_cast<size_t>(index)] : std::string_view();
}

// The list is filled in the scene and may be shorter than the ladder or hold empty references;
// both cases come back as null.
engine::Button* daily_reward::ladderButton(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) {
        return nullptr;
    }
    return buttons[static_cast<size_t>(index)].get();
}

engine::Button* daily_reward::freeCashButton() const {
    return buttton ? buttton->getComponent<engine::Button>() : nullptr;
}

// Remembers the caption while the label still shows the scene's text. Later the same label
// displays minutes, and onEnable needs the original to restore it.
void daily_reward::awake() {
    engine::GameObject* label = buttton ? childOf(*buttton, 0) : nullptr;
    if (const engine::Text* t = label ? label->getComponent<engine::Text>() : nullptr) {
        m_readyCaption = t->text;
    }
}

void daily_reward::onEnable() {
    // A countdown left running when the panel was closed ends here: the ladder starts again, from a
    // full count, with one tick a second.
    cancelInvoke("second11");
    timee = kCountdownSeconds;
    timeeactive = false;
    for (int k = 0; k < kLadderSteps; ++k) {
        if (engine::Button* b = ladderButton(k)) {
            // Only the first step starts pressable; the others wait for the countdown of the step
            // before them.
            b->interactable = k == 0;
            showChild(b->gameObject(), 1, false);
        }
    }
    // The ladder has already been reset at this point, so the early returns below affect the
    // free-cash button alone.
    const std::string stored = engine::Preferences::getString(keys::datetimeold);
    if (stored.empty()) {
        return; // never claimed: the button keeps its scene state
    }
    const auto claimed = engine::decodeDateTime(stored);
    if (!claimed) {
        return; // unreadable (logged by the decoder): treated as never claimed
    }
    oldDate = *claimed;
    currentDate = engine::DeviceServices::current().now();
    engine::Button* b = freeCashButton();
    if (b == nullptr) {
        engine::log().warn("daily_reward on '{}': no free-cash button", gameObject().path());
        return;
    }
    // Whole minutes, truncated toward zero; a clock set back gives more than the full wait.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(currentDate - oldDate).count();
    // A claim 10 min 50 s ago counts as 10 minutes, so the label shows kLockMinutes - 10. The
    // button opens once the full number of minutes has passed.
    if (minutes < kLockMinutes) {
        setChildText(*buttton, 0, std::to_string(kLockMinutes - minutes));
        b->interactable = false;
    } else {
        // A pressable button saying "60" would read as locked: it gets its own caption back.
        setChildText(*buttton, 0, m_readyCaption);
        b->interactable = true;
    }
}

// Pays straight into the wallet without an ad. One clock reading serves both date fields and the
// stored text, so they agree on the moment of the claim.
void daily_reward::button() {
    currentDate = engine::DeviceServices::current().now();
    oldDate = currentDate;
    engine::Preferences::setString(keys::datetimeold, engine::encodeDateTime(currentDate));
    Wallet::pay(keys::coins, kFreeCash);
    if (buttton) {
        setChildText(*buttton, 0, std::to_string(kLockMinutes));
    }
    if (engine::Button* b = freeCashButton()) {
        b->interactable = false;
    }
}

// Shared by all the step buttons. The ladder moves on only when an ad really started; otherwise
// the pressed button stays pressable and the player can try again.
void daily_reward::ladder(int index) {
    if (reward_panel::requestAd(rewardOfStep(index), "daily_reward")) {
        if (engine::Button* b = ladderButton(index)) {
            b->interactable = false;
        }
        // Wraps from the last step to the first: with five steps, index 4 gives (4 + 1) % 5 = 0.
        // From here on buttonnum names the button being waited for, not the one pressed.
        buttonnum = (index + 1) % kLadderSteps;
        if (engine::Button* next = ladderButton(buttonnum)) {
            showChild(next->gameObject(), 1, true);
        }
        // Must be set before continueif, which counts down and schedules further ticks only while
        // this flag is true.
        timeeactive = true;
        continueif();
        return;
    }
    engine::DeviceServices::current().vibrate();
    if (inconvenience) {
        inconvenience->setActive(true);
    }
    // Leaves the notice up for kNoticeSeconds before attheend hides it.
    invoke("attheend", kNoticeSeconds, &daily_reward::attheend);
}

void daily_reward::button1() {
    ladder(0);
}
void daily_reward::button2() {
    ladder(1);
}
void daily_reward::button3() {
    ladder(2);
}
void daily_reward::button4() {
    ladder(3);
}
void daily_reward::button5() {
    ladder(4);
}

// The first tick runs at once, so the label shows kCountdownSeconds - 1 immediately and not its
// old text. The flag is tested after that tick because the tick itself may have finished the
// countdown, and then no repetition may start.
void daily_reward::continueif() {
    second11();
    if (timeeactive) {
        invokeRepeating("second11", 1.0f, 1.0f, &daily_reward::second11);
    }
}

// One countdown step. It looks the waiting button up again each time and keeps counting when there
// is none, so a gap in the scene's list does not stall the timer.
void daily_reward::second11() {
    engine::Button* next = ladderButton(buttonnum);
    if (timeeactive) {
        --timee;
        if (next != nullptr) {
            setChildText(next->gameObject(), 1, std::to_string(timee));
        }
    }
    if (timee <= 0) {
        if (next != nullptr) {
            next->interactable = true;
            // The opened button shows its own label again.
            showChild(next->gameObject(), 1, false);
        }
        // Refills the count for the next step and stops the ticking; left running, the repeated
        // call would add its ticks to those of the next countdown.
        timee = kCountdownSeconds;
        timeeactive = false;
        cancelInvoke();
    }
}

// Reached through the timer set in ladder, and also registered as an operation, so it has to cope
// with a notice object that is not there.
void daily_reward::attheend() {
    if (inconvenience) {
        inconvenience->setActive(false);
    }
}

std::string daily_reward::currentDateText() const {
    return reward_panel::timeText(currentDate);
}
// The stored date stays unchanged when the text cannot be read, so an empty text does not clear an
// earlier claim time.
void daily_reward::setCurrentDateText(std::string text) {
    reward_panel::readTime(text, currentDate);
}
std::string daily_reward::oldDateText() const {
    return reward_panel::timeText(oldDate);
}
void daily_reward::setOldDateText(std::string text) {
    reward_panel::readTime(text, oldDate);
}

} // namespace game
