#pragma once
// The drift result screen's doubling: a rewarded ad that pays the drift cash shown once more and
// shows it doubled.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"

namespace game {

class double_coins : public engine::Component, public DriftReward {
    ENGINE_COMPONENT(double_coins, engine::Component)

    /// The live screen, set when it starts.
    static engine::Ref<double_coins> instance;

    engine::Ref<engine::Text> coins; ///< the drift cash shown

    void awake() override;
    void onDestroy() override;
    void start() override;

    /// The doubling button: a rewarded ad for "drift_double".
    void double_drift();
    /// Pays the shown drift cash once more and shows it doubled; once per run (the drift is paid once).
    void drift_double() override;

private:
    bool m_doubled = false; ///< the drift cash was doubled
};

} // namespace game
