#pragma once
// The trigger component on the car in the level-list driving scene: it pays for coins into "Cash",
// records the last checkpoint, starts the level-complete sequence at the finish, switches on the
// end-of-level camera, freezes the car on a stop pad, ends the run on a failure pad (and in the
// volume under the course a falling car meets) and slows time a moment when the car hits a hurdle.
#include "engine/core/Component.h"

namespace game {

class PlayerDetection : public engine::Component {
    ENGINE_COMPONENT(PlayerDetection, engine::Component)

    /// What one coin pays into "Cash".
    static constexpr int kCoinValue = 50;
    /// Scaled seconds from the finish to the complete panel.
    static constexpr float kCompleteDelay = 2.5f;
    /// Scaled seconds from a failure to the failed panel.
    static constexpr float kFailDelay = 1.0f;
    /// A hurdle hit slows time to this for one scaled second.
    static constexpr float kHurdleTimeScale = 0.5f;
    static constexpr float kHurdleSeconds = 1.0f;

    static engine::Ref<PlayerDetection> instance; ///< the live component, set when it starts

    int coins = 0;          ///< the cash balance as this component keeps it ("Cash" when it starts)
    bool completed = false; ///< the level-complete sequence has started

    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    /// The failure routine: the driving controls hidden, then, a second later, the controller's
    /// failed panel. Once per run, and never after the finish.
    void LevelFailed();

private:
    void coin(engine::GameObject& coin);
    void levelComplete();
    bool m_failing = false;
};

} // namespace game
