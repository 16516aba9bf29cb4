/*
 * pay() reads the balance from the place the key belongs to, adds through saturatingAdd(), writes
 * the total back to that same place and then raises paid() with the real rise. The notification is
 * a function-local static shared by the whole process, so its listeners are cleared from a reset
 * hook.
 */
#include "game/state/Wallet.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace game {

namespace {

// A relaunch starts with no screen listening.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { Wallet::paid().clear(); });
    return true;
}();

} // namespace

Notification<const std::string&, int>& Wallet::paid() {
    static Notification<const std::string&, int> n;
    return n;
}

int Wallet::saturatingAdd(int balance, int64_t amount) {
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    // Clamp the amount first: balance + amount then cannot overflow 64 bits either.
    const int64_t bounded = std::clamp(amount, kMin - kMax, kMax - kMin);
    // The sum is made in 64 bits and narrowed last: 2147483600 + 100 gives 2147483700, which is
    // held to 2147483647.
    return static_cast<int>(std::clamp(static_cast<int64_t>(balance) + bounded, kMin, kMax));
}

int Wallet::pay(const char* key, int64_t amount) {
    const bool coins = std::strcmp(key, keys::coins) == 0;
    const bool gems = std::strcmp(key, keys::gems) == 0;
    VT_SaveData& save = VT_SaveData::Instance();
    const int balance = coins ? save.Coins() : gems ? save.Gems() : engine::Preferences::getInt(key, 0);
    if (amount < 0) {
        engine::log().warn("wallet '{}': a payment of {} is refused; a reward never takes cash away", key,
                           amount);
        return balance;
    }
    const int total = saturatingAdd(balance, amount);
    // True when the clamp cut the payment: with 2147483600 stored and 100 paid, the balance rises
    // by 47 only, and 100 > 47.
    if (amount > static_cast<int64_t>(total) - balance) {
        engine::log().info("wallet '{}' is full at {}", key, total);
    }
    if (coins) {
        save.setCoins(total);
    } else if (gems) {
        save.setGems(total);
    } else {
        engine::Preferences::setInt(key, total);
    }
    if (total > balance) {
        paid().raise(std::string(key), total - balance);
    }
    return total;
}

} // namespace game
