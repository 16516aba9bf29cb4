#pragma once
// Drift scoring of the drift free ride: counts points while the player's car slides sideways fast
// enough, raises a multiplier as the drift grows, banks the drift after a pause, loses it on any
// collision, and at the end turns the banked total into coins.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/levelplay/DriftScorer.h"

namespace game {

class ScoreManager : public engine::Component, public DriftScorer {
    ENGINE_COMPONENT(ScoreManager, engine::Component)

    /// The live scorer; a second one in the scene destroys itself.
    static engine::Ref<ScoreManager> instance;

    engine::Ref<engine::GameObject> PlayerCar; ///< from Custom's My_corolla_car when created
    float DriftAngleOffset = 30.0f;            ///< degrees between heading and travel that count
    float DriftSpeed = 20.0f;                  ///< km/h
    float TimeoutThreshold = 3.0f;             ///< seconds without drifting before banking
    engine::Ref<engine::Text> ScoreText, TotalScoreText, ScoreMultiplierText;
    int ScoreCounter = 0;
    int ScoreMultiplier = 1; ///< 1..10
    int TotalScoreCounter = 0;
    float ScoreCounterTimeout = 0.0f;
    bool StartCounterTimeout = false;
    bool DriftPenalty = false;
    int coinsmultiplier = 100;                     ///< points per coin; must be above 0
    engine::Ref<engine::GameObject> levelcomplete; ///< the results panel
    int coinscollected = 0;
    engine::Ref<engine::Text> total_score, Coins_Reward;   ///< on the completion panel
    engine::Ref<engine::Text> total_score1, Coins_Reward1; ///< on the failure panel
    bool letsgo = false;

    void awake() override;
    void onDestroy() override;
    void update() override;

    /// A knock: the running drift is lost and scoring stops until 1.01 s after the last knock.
    void wastescore();
    /// The end of the ride: the results panel with the shown total and its coins, paid once a run.
    void complete();
    /// The same for the failed ride, on the failure panel's texts.
    void fail() override;
    /// Banks the running drift at once.
    void EndCounting();
    /// Loses the running drift; no drift counts for 1 s.
    void DropScore();
    void IncreaseMultiplier();

    /// The drift angle of `forward` against `velocity` on the ground plane, degrees 0..180; 0 when
    /// either has no horizontal part.
    static float driftAngle(const engine::Vec3& forward, const engine::Vec3& velocity);

private:
    void colorchange();
    void ReturnDriftPenalty();
    /// Adds the running drift to the total and starts a new one.
    void bank();
    /// Shows the results panel and pays the shown total in coins into `total` / `reward`.
    void finish(const engine::Ref<engine::Text>& total, const engine::Ref<engine::Text>& reward,
                const char* how);
    /// The player car's speed in km/h, as its car controller reports it.
    float speedOf(const engine::GameObject& car) const;

    bool m_paid = false; ///< the total was paid in coins (once per run)
};

} // namespace game
