/*
 * Pays the failed run's coins whenever the screen is enabled, then lets rewarded ads pay them
 * again or move past the level. The two buttons only ask for an ad; the reward comes back through
 * the FailedScreenReward target joined in awake(), as double_failed() or level_skip(). Both
 * payments read the stored coin count and not the text, so they work with no text set.
 */
#include "game/levelplay/levelfailed.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdCalls.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/VT_GameController.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

namespace game {
namespace {

using engine::Preferences;

const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { levelfailed::instance = nullptr; });
    return true;
}();

void rewardVideo(const char* reward) {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo(reward);
    } else {
        engine::log().info("levelfailed: no ad manager; no '{}' ad", reward);
    }
}

} // namespace

engine::Ref<levelfailed> levelfailed::instance;

ENGINE_REFLECT(levelfailed) {
    r.staticField("instance", &levelfailed::instance);
    r.field("levelfailecoins", &levelfailed::levelfailecoins);
    r.op("levelfailed1", &levelfailed::levelfailed1);
    r.op("double_coins1", &levelfailed::double_coins1);
    r.op("double_failed", &levelfailed::double_failed);
    r.op("skip_level", &levelfailed::skip_level);
    r.op("level_skip", &levelfailed::level_skip);
}

void levelfailed::awake() {
    RewardTargets<FailedScreenReward>::join(*this, *this);
}

void levelfailed::onDestroy() {
    RewardTargets<FailedScreenReward>::leave(*this);
}

void levelfailed::onEnable() {
    levelfailed1();
}

void levelfailed::start() {
    instance = this;
}

void levelfailed::levelfailed1() {
    // Cleared along with each payment, so a screen that is shown again can have its new payment
    // doubled once.
    m_doubled = false;
    const int coins = Preferences::getInt(keys::coinscount);
    Wallet::pay(keys::coins, coins);
    if (levelfailecoins) {
        levelfailecoins->text = std::to_string(coins);
    }
}

void levelfailed::double_coins1() {
    rewardVideo("Double_Cash");
}

void levelfailed::double_failed() {
    if (m_doubled) {
        engine::log().info("levelfailed: this run's coins are doubled already; nothing more");
        return;
    }
    m_doubled = true;
    const int coins = Preferences::getInt(keys::coinscount);
    Wallet::pay(keys::coins, coins);
    if (levelfailecoins) {
        // With 40 coins stored, the showing paid 40 and this pays another 40, so the text reads
        // the total of 80.
        levelfailecoins->text = std::to_string(int64_t{coins} * 2);
    }
}

void levelfailed::skip_level() {
    rewardVideo("Skip_Level");
}

void levelfailed::level_skip() {
    // A skip moves on as a completion does, so skipping the last level replays one, never an index
    // past the list.
    const int stored = Preferences::getInt(keys::stuntLevels);
    // Stored before the restart, so that the scene coming up finds the new index.
    Preferences::setInt(keys::stuntLevels, Custom::nextStuntLevel(stored, world().random()));
    // The controller's own restart is preferred; the scene is reloaded here only without one, and
    // the early return keeps both from happening.
    if (VT_GameController* controller = VT_GameController::instance.get()) {
        controller->restart();
        return;
    }
    engine::log().warn("levelfailed: no template controller; the scene is reloaded directly");
    world().reloadActiveScene();
}

} // namespace game
