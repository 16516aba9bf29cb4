// Paying into the four wallets: a payment adds, a full wallet stays full, nothing is taken away.
#include "game/state/Wallet.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using engine::Preferences;
using game::Wallet;
using testing_support::TestWorld;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

} // namespace

// Checks the clamp on its own, without stored wallets. The amount is 64 bits wide while a wallet
// holds an int, so the sum can leave the range of either type.
TEST(Wallet, SaturatingAddStaysWithinWhatAWalletCanHold) {
    struct Case {
        int balance;
        int64_t amount;
        int sum;
    };
    for (auto [balance, amount, sum] : {
             // The first two edge cases sit on either side of the limit: kMax - 300 plus 300 lands
             // exactly on kMax, while kMax - 299 plus 300 would be one too many and is cut to
             // kMax. 5 plus INT64_MAX does not even fit in 64 bits, so adding first and clamping
             // afterwards would overflow.
             Case{0, 300, 300},
             Case{kMax - 300, 300, kMax},
             Case{kMax - 299, 300, kMax},
             Case{kMax, 1, kMax},
             Case{kMax, INT64_MAX, kMax},
             Case{5, INT64_MAX, kMax},
             Case{kMin, INT64_MAX, kMax},
             Case{-50, 20, -30},
             Case{kMin + 5, -10, kMin},
             Case{0, INT64_MIN, kMin},
             Case{kMax, INT64_MIN, kMin},
         }) {
        SCOPED_TRACE(std::to_string(balance) + " + " + std::to_string(amount));
        EXPECT_EQ(Wallet::saturatingAdd(balance, amount), sum);
    }
}

TEST(Wallet, EveryWalletFillsToTheTopAndStopsThere) {
    TestWorld w;
    int cashEvents = 0;
    int gemsEvents = 0;
    const auto cash = game::VT_SaveData::allCashUpdate().add([&] { ++cashEvents; });
    const auto gems = game::VT_SaveData::allGemsUpdate().add([&] { ++gemsEvents; });
    for (const char* key : {game::keys::GoldAmount, game::keys::Cash, game::keys::coins, game::keys::gems}) {
        SCOPED_TRACE(key);
        // The counters start again for each key, so the expected 3 counts one wallet's payments.
        cashEvents = 0;
        gemsEvents = 0;
        EXPECT_EQ(Wallet::pay(key, 150), 150) << "a missing wallet starts at 0";
        Preferences::setInt(key, kMax - 100);
        EXPECT_EQ(Wallet::pay(key, 1000), kMax);
        EXPECT_EQ(Preferences::getInt(key), kMax);
        // A payment into a full wallet changes no balance but still raises the event, which makes
        // three events from three calls.
        EXPECT_EQ(Wallet::pay(key, 1000), kMax);
        EXPECT_EQ(Preferences::getInt(key), kMax);
        // The template wallets tell their displays about every payment.
        const bool coins = std::string(key) == game::keys::coins;
        const bool gem = std::string(key) == game::keys::gems;
        EXPECT_EQ(cashEvents, coins ? 3 : 0);
        EXPECT_EQ(gemsEvents, gem ? 3 : 0);
    }
    // The handlers hold references to this test's local counters, so they must leave the lists
    // before those counters go out of scope.
    game::VT_SaveData::allCashUpdate().remove(cash);
    game::VT_SaveData::allGemsUpdate().remove(gems);
}

TEST(Wallet, ANegativePaymentIsRefusedAndLogged) {
    TestWorld w;
    engine::clearLogLines();
    for (const char* key : {game::keys::GoldAmount, game::keys::coins}) {
        SCOPED_TRACE(key);
        Preferences::setInt(key, 500);
        // The return value is the balance after the call, so a refusal gives back the untouched
        // 500, not 300.
        EXPECT_EQ(Wallet::pay(key, -200), 500);
        EXPECT_EQ(Preferences::getInt(key), 500);
    }
    EXPECT_TRUE(engine::logContains("a payment of -200 is refused"));
}
