#pragma once
// The two reward screens both main menus offer: the seven-day calendar and the hourly coins panel
// (free coins every hour, a free-coins ad every 30 minutes and the ladder of five ads). They pay
// into the stunt garage's "coins", which each screen shows.
#include "engine/core/World.h"
#include "engine/ui/UiBuilder.h"

namespace scenes {

/// The screens built by buildRewardPanels (hidden until their buttons open them).
struct RewardPanels {
    engine::GameObject* calendar = nullptr; ///< "DailyReward": `daily_reward1`
    engine::GameObject* hourly = nullptr;   ///< "HourlyReward": `daily_reward` and the `Store_Panel` offer
};

/// Fills the empty screens `calendar` and `hourly` (full-canvas objects of a menu canvas) and hides
/// them. Every control stands above the ad banner.
RewardPanels buildRewardPanels(engine::World& w, engine::GameObject* calendar, engine::GameObject* hourly);

/// The two buttons that open the screens, "DailyReward" at `dailyRect` and "HourlyReward" at
/// `hourlyRect` under `parent`.
void rewardButtons(engine::World& w, engine::UiParent parent, const engine::Rect& dailyRect,
                   const engine::Rect& hourlyRect, const RewardPanels& panels);

} // namespace scenes
