/*
 * Turns the coins and respawns stored for a run into a reward, pays it and fills the screen.
 * start() does this only when Custom exists with its wing set; levelcompletefunc() can also be
 * called through its op. A doubling ad may follow: it reaches double_cash() through either of two
 * reward targets, and the amount is read back from the shown text. Until levelfailed() is called
 * that is the complete screen's text, afterwards the failed screen's.
 */
#include "game/levelplay/levelcomplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/Links.h"
#include "game/levelplay/ShownAmount.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

#include <algorithm>
#include <climits>

namespace game {
namespace {

using engine::Preferences;

// Evaluated during static initialisation for its side effect: a process-state reset then clears
// the static instance, which would otherwise outlive it.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { levelcomplete::instance = nullptr; });
    return true;
}();

constexpr size_t kStars = 3;

// Narrows without wrapping: a product above INT_MAX becomes INT_MAX.
int clampedToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

engine::Ref<levelcomplete> levelcomplete::instance;

ENGINE_REFLECT(levelcomplete) {
    r.staticField("instance", &levelcomplete::instance);
    r.field("levelcomCoins", &levelcomplete::levelcomCoins);
    r.field("coinsCollected", &levelcomplete::coinsCollected);
    r.field("levelreward", &levelcomplete::levelreward);
    r.field("stars", &levelcomplete::stars);
    r.field("levelfailecoins", &levelcomplete::levelfailecoins);
    r.field("coins2xbutton", &levelcomplete::coins2xbutton);
    r.field("coins2xbutton1", &levelcomplete::coins2xbutton1);
    r.field("islevelfail", &levelcomplete::islevelfail);
    r.op("levelcompletefunc", &levelcomplete::levelcompletefunc);
    r.op("double_coins", &levelcomplete::double_coins);
    r.op("double_cash", &levelcomplete::double_cash);
    r.op("levelfailed", &levelcomplete::levelfailed);
}

void levelcomplete::awake() {
    RewardTargets<CompleteScreenReward>::join(*this, *this);
    RewardTargets<DoubleCashReward>::join(*this, *this);
}

void levelcomplete::onDestroy() {
    RewardTargets<CompleteScreenReward>::leave(*this);
    RewardTargets<DoubleCashReward>::leave(*this);
}

void levelcomplete::start() {
    instance = this;
    const Custom* stunt = Custom::instance.get();
    if (stunt == nullptr || !stunt->wing) {
        return;
    }
    levelcompletefunc();
}

// The coins multiply the base, and respawns first cut the coins by whole-number division. With
// base 300 and 7 coins, no respawn gives 2100 and 3 stars; one gives 7 / 2 = 3, so 900 and 2
// stars; two or more give 7 / 3 = 2, so 600 and 1 star. With no coins the base is paid as it is.
levelcomplete::Outcome levelcomplete::rewardFor(int base, int coins, int respawns) {
    const int64_t c = coins;
    switch (respawns) {
    case 0:
        return {c != 0 ? clampedToInt(int64_t{base} * c) : base, 3};
    case 1:
        return {c != 0 ? clampedToInt((c / 2) * base) : base, 2};
    default:
        return {c != 0 ? clampedToInt((c / 3) * base) : base, 1};
    }
}

void levelcomplete::levelcompletefunc() {
    const int coins = Preferences::getInt(keys::coinscount);
    const int respawns = Preferences::getInt(keys::failtime);
    if (coinsCollected) {
        coinsCollected->text = std::to_string(coins);
    }
    const Outcome outcome =
        rewardFor(world().random().rangeInclusive(kMinReward, kMaxReward), coins, respawns);
    levelreward = outcome.reward;
    if (stars.size() < kStars) {
        engine::log().warn("levelcomplete on '{}': {} stars set, 3 needed; the missing ones are skipped",
                           gameObject().path(), stars.size());
    }
    for (size_t i = 0; i < std::min(stars.size(), kStars); ++i) {
        if (stars[i]) {
            // With 2 stars earned, entries 0 and 1 go on and entry 2 goes off, which also clears a
            // star lit by an earlier call.
            stars[i]->setActive(static_cast<int>(i) < outcome.stars);
        }
    }
    // The coins themselves are paid on top of the reward.
    Wallet::pay(keys::coins, int64_t{levelreward} + coins);
    if (levelcomCoins) {
        levelcomCoins->text = std::to_string(levelreward);
    }
}

void levelcomplete::double_coins() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("Double Cash");
    } else {
        engine::log().info("levelcomplete: no ad manager; no doubled reward");
    }
}

void levelcomplete::double_cash() {
    // Hidden before the checks, so the buttons go even when the doubling is used up or no amount
    // can be read.
    links::setShown(coins2xbutton, false, *this, "coins2xbutton");
    links::setShown(coins2xbutton1, false, *this, "coins2xbutton1");
    if (m_doubled) {
        // Both doubling ads ("Double Cash" and "doublecash") pay into the same shown amount: the
        // second would double what is already doubled.
        engine::log().info("levelcomplete: the reward is doubled already; nothing more");
        return;
    }
    const std::optional<int> shown = islevelfail ? shownAmount(levelfailecoins, *this, "levelfailecoins")
                                                 : shownAmount(levelcomCoins, *this, "levelcomCoins");
    if (!shown) {
        return;
    }
    m_doubled = true;
    const int twice = clampedToInt(int64_t{*shown} * 2);
    Wallet::pay(keys::coins, twice);
    // Both texts get the new amount, whichever was read: 300 shown pays 600 and leaves 600 in each
    // text that is set.
    for (const auto* text : {&levelcomCoins, &levelfailecoins}) {
        if (*text) {
            (*text)->text = std::to_string(twice);
        }
    }
}

void levelcomplete::levelfailed() {
    islevelfail = true;
}

} // namespace game
