/*
 * Looks a reward string up in a table built on first use and runs the grant of each matching
 * entry. A grant either pays coins into the wallet, writes an unlock preference, calls into a live
 * screen found through RewardTargets, or simply reports a fixed answer. Each one returns whether
 * something counts as given, and the dispatcher merges those answers into its own result. The same
 * table supplies the list of known strings, so the two cannot drift apart.
 */
#include "game/ads/RewardDispatch.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/RewardTargets.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

#include <array>
#include <functional>

namespace game {
namespace {

// Finds the screen at the moment of the grant, since the table outlives any screen and must not
// hold a pointer to one. The reward string is passed in only for the log line; callers have to
// test the result for null.
template <class Role> Role* live(const char* screen, const std::string& reward) {
    Role* r = RewardTargets<Role>::live();
    if (r == nullptr) {
        engine::log().info("reward '{}': no live {}; nothing granted", reward, screen);
    }
    return r;
}

// Returns true unconditionally so that a coin entry can hand the result straight back as its grant
// answer; no screen has to be live for it.
bool payCoins(int amount) {
    Wallet::pay(keys::coins, amount);
    return true;
}

// The view does not own its characters. Every entry is built from a string literal, which lives as
// long as the program, so the stored views stay valid.
struct Entry {
    std::string_view reward;
    std::function<bool(const std::string&)> grant;
};

// In the order the game's design lists them; every matching entry runs (the strings are distinct).
const std::vector<Entry>& table() {
    // A function-local static is initialised once, on the first call, and stays put afterwards, so
    // the returned reference can be kept.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> t;
        t.push_back({"respawn", [](const std::string& r) {
                         // Two independent screens may answer this one string, so both are tried
                         // and either is enough. With only the level triggers live, the first
                         // lookup logs a miss, the second grants, and the result is true.
                         bool granted = false;
                         if (auto* c = live<RespawnContinueReward>("stunt controller", r)) {
                             c->rewardRespawnContinue();
                             granted = true;
                         }
                         if (auto* g = live<RespawnTriggerReward>("level triggers", r)) {
                             g->rewardRespawn();
                             granted = true;
                         }
                         return granted;
                     }});
        t.push_back({"Skip_Level", [](const std::string& r) {
                         auto* s = live<FailedScreenReward>("failed screen", r);
                         // The step returns void, so the comma operator supplies true after it has
                         // run. A null screen stops at && and yields false without calling
                         // anything. The other screen entries use the same form.
                         return s && (s->level_skip(), true);
                     }});
        t.push_back({"Double_Cash", [](const std::string& r) {
                         auto* s = live<FailedScreenReward>("failed screen", r);
                         return s && (s->double_failed(), true);
                     }});
        // Differs from the entry above only by a space instead of an underscore, yet it pays into
        // another screen. The spellings "DOUBLE CASH" and "doublecash" further down are separate
        // entries too, so normalising case or spacing would merge different rewards.
        t.push_back({"Double Cash", [](const std::string& r) {
                         auto* s = live<CompleteScreenReward>("complete screen", r);
                         return s && (s->double_cash(), true);
                     }});
        t.push_back({"drift_double", [](const std::string& r) {
                         auto* s = live<DriftReward>("drift result screen", r);
                         return s && (s->drift_double(), true);
                     }});
        t.push_back({"Mode3", [](const std::string& r) {
                         auto* s = live<ModeUnlockReward>("template level selection", r);
                         return s && (s->unlockMode(3), true);
                     }});
        t.push_back({"test_drive", [](const std::string& r) {
                         auto* s = live<TestDriveReward>("garage", r);
                         return s && (s->testdrive1(), true);
                     }});
        // Text and amount are paired by hand; the number inside the string is never parsed.
        // Changing one without the other would pay a sum the string does not name.
        constexpr std::array<std::pair<std::string_view, int>, 10> kFirstCash = {{
            {"CASH 1000", 1000},
            {"CASH 2000", 2000},
            {"CASH 3000", 3000},
            {"CASH 4000", 4000},
            {"CASH 5000", 5000},
            {"CASH 6000", 6000},
            {"CASH 2500", 2500},
            {"CASH 15000", 15000},
            {"CASH 25000", 25000},
            {"CASH 35000", 35000},
        }};
        for (const auto& [text, amount] : kFirstCash) {
            // The init-capture copies the amount into the lambda, which runs long after this local
            // array is gone. The text view can be stored directly because it points at a literal,
            // not into the array.
            t.push_back({text, [amount = amount](const std::string&) { return payCoins(amount); }});
        }
        t.push_back({"Tesla_Cybertruck", [](const std::string&) {
                         // Stores a fixed value under the key for index 10, so a repeated grant
                         // leaves the same state as the first one.
                         engine::Preferences::setString(keys::UnlockedPlayer(10), keys::Purchased);
                         return true;
                     }});
        constexpr std::array<std::pair<std::string_view, int>, 6> kMoreCash = {{
            {"CASH 10000", 10000},
            {"CASH 20000", 20000},
            {"CASH 30000", 30000},
            {"CASH 40000", 40000},
            {"CASH 100000", 100000},
            {"CASH 50000", 50000},
        }};
        for (const auto& [text, amount] : kMoreCash) {
            t.push_back({text, [amount = amount](const std::string&) { return payCoins(amount); }});
        }
        // These two strings are known but give nothing: the lookup counts them as matched, so no
        // "matches no entry" line is logged, and the result is false.
        t.push_back({"SaveMe", [](const std::string&) { return false; }});
        t.push_back({"DOUBLE CASH", [](const std::string&) { return false; }});

        // The screens' own steps for the strings the design leaves undispatched: each pays what its
        // button promised, into the screen that asked.
        for (std::string_view mode : {"police", "bomb", "stunt"}) {
            // The mode panel unlocks these from the OnRewardCompleted notification raised after
            // every grant; there is nothing else to do here.
            t.push_back({mode, [](const std::string&) { return true; }});
        }
        t.push_back({"color", [](const std::string& r) {
                         auto* s = live<ColourUnlockReward>("colour picker", r);
                         return s && (s->rewardCash_unlock_color(), true);
                     }});
        t.push_back({"cars", [](const std::string& r) {
                         // This role's method has the same name as the colour picker's; the
                         // template argument alone decides which screen receives the call.
                         auto* s = live<CarUnlockReward>("car shop", r);
                         return s && (s->rewardCash_unlock_color(), true);
                     }});
        t.push_back({"buyWithWatchVideo", [](const std::string& r) {
                         auto* s = live<CarPurchaseReward>("car-selection screen", r);
                         return s && (s->buyWithWatchVideo(), true);
                     }});
        t.push_back({"2xReward", [](const std::string& r) {
                         auto* s = live<DoubleLevelReward>("template level controller", r);
                         return s && (s->doubleTheReward(), true);
                     }});
        t.push_back({"doublecash", [](const std::string& r) {
                         auto* s = live<DoubleCashReward>("level controller", r);
                         return s && (s->rewardDoubleCash(), true);
                     }});
        t.push_back({"cash", [](const std::string& r) {
                         auto* s = live<CashReward>("mode panel", r);
                         // The amount comes from the panel at the time of the grant, unlike the
                         // fixed sums of the "CASH" entries.
                         return s && (s->GiveCash(s->rewardCashAmount()), true);
                     }});
        return t;
    }();
    return entries;
}

} // namespace

// Matched and granted are tracked apart: a known string whose screen is gone returns false without
// being reported as unknown.
bool RewardDispatch::grant(const std::string& reward) {
    bool granted = false;
    bool matched = false;
    for (const Entry& e : table()) {
        if (e.reward == reward) {
            matched = true;
            // The call stands left of || so that it runs even when an earlier entry has already
            // granted. With the operands swapped, a true value would short-circuit and skip the
            // later grant.
            granted = e.grant(reward) || granted;
        }
    }
    if (!matched) {
        engine::log().info("reward '{}' matches no entry; nothing granted", engine::printableForLog(reward));
    }
    return granted;
}

// The views refer to the literals behind the table, so they stay valid after the returned vector
// is copied or destroyed.
std::vector<std::string_view> RewardDispatch::strings() {
    std::vector<std::string_view> out;
    for (const Entry& e : table()) {
        out.push_back(e.reward);
    }
    return out;
}

} // namespace game
