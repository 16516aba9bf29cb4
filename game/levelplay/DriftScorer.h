#pragma once
// What the stunt controller (Custom) asks of the drift scorer of the drift free ride. The scorer
// (ScoreManager) belongs to the level world, above the level controllers, so the controller sees it
// through this role and finds it in the scene.
namespace game {

class DriftScorer {
public:
    virtual ~DriftScorer() = default;
    /// The drift free ride has failed: the banked score goes to the failure panel.
    virtual void fail() = 0;
};

} // namespace game
