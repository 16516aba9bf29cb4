#pragma once
// The level triggers on the player's car in the template driving scene: the finish, save points,
// coins, hazards, loose bottles, stop and down-force zones and the endless run's end marker. Counts
// coins and respawns, puts the car back after a hazard, and hands the run to Custom.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/RewardTargets.h"

namespace game {

class Custom;

class GameTriggers : public engine::Component, public RespawnTriggerReward {
    ENGINE_COMPONENT(GameTriggers, engine::Component)

    /// The live component, set when it starts.
    static engine::Ref<GameTriggers> instance;

    int respawn = 2;                ///< respawns left (3, or 4 in the endless run, from the start)
    engine::Vec3 RespawnPos{0.0f};  ///< respawn pose once a save point is reached
    engine::Quat RespawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool savepoint = false;
    engine::Ref<Custom> game;       ///< the controller, found when it starts
    int coinscount = 0;
    int failtime = 0;               ///< respawns used
    bool onetime = false;           ///< the finish was handled
    bool onetimee = true;           ///< hazards are armed
    float gravity = 0.0f;           ///< of the last down-force zone entered
    bool isDownForce = false;

    void awake() override;
    void onDestroy() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void respawner1();
    void levelfailed();
    void cameraanim();
    void stopanim();
    /// The "respawn" ad reward: three fresh respawns, then a respawn.
    void rewardRespawn() override;

private:
    engine::Routine whattodo();
    engine::Routine respawner();
    engine::Routine thisfunc();
};

} // namespace game
