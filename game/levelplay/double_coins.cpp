/*
 * Doubles the drift cash in two steps: the button asks the ad manager for a rewarded video, and
 * the reward arrives through the DriftReward target that this object joins in awake() and leaves
 * when destroyed. The amount paid is read back from the on-screen text, and a flag limits the
 * doubling to one.
 */
#include "game/levelplay/double_coins.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/ShownAmount.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

namespace game {
namespace {

const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { double_coins::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<double_coins> double_coins::instance;

ENGINE_REFLECT(double_coins) {
    r.staticField("instance", &double_coins::instance);
    r.field("coins", &double_coins::coins);
    r.op("double_drift", &double_coins::double_drift);
    r.op("drift_double", &double_coins::drift_double);
}

void double_coins::awake() {
    RewardTargets<DriftReward>::join(*this, *this);
}

void double_coins::onDestroy() {
    RewardTargets<DriftReward>::leave(*this);
}

void double_coins::start() {
    instance = this;
}

void double_coins::double_drift() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo("drift_double");
    } else {
        engine::log().info("double_coins: no ad manager; no doubled drift cash");
    }
}

void double_coins::drift_double() {
    if (m_doubled) {
        // The text shows the doubled amount now: doubling it again would pay the doubling twice.
        engine::log().info("double_coins: the drift cash is doubled already; nothing more");
        return;
    }
    // With no amount to read, this returns before m_doubled is set, so a later reward can still
    // pay.
    const std::optional<int> shown = shownAmount(coins, *this, "coins");
    if (!shown) {
        return;
    }
    m_doubled = true;
    Wallet::pay(keys::coins, *shown);
    // Widened to 64 bits, as twice a large int would overflow; 120 shown pays 120 and then reads
    // 240.
    coins->text = std::to_string(int64_t{*shown} * 2);
}

} // namespace game
