#pragma once
// What the stunt controller (Custom) asks of the level triggers on the player's car. The triggers
// (GameTriggers) belong to the level world, which sits above the level controllers, so the
// controller sees them through this role and finds them in the scene.
namespace game {

class StuntCarTriggers {
public:
    virtual ~StuntCarTriggers() = default;
    /// Spends one respawn and puts the car back; with none left, the continue offer.
    virtual void respawner1() = 0;
    /// Records the run's coins and fails the level.
    virtual void levelfailed() = 0;
};

} // namespace game
