#pragma once
// The level triggers on the player's car in the template driving scene: the finish, save points,
// coins, hazards, loose bottles, stop and down-force zones and the endless run's end marker. Counts
// coins and respawns, puts the car back after a hazard, and hands the run to Custom.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/PostProcessProfile.h"
#include "game/ads/RewardTargets.h"
#include "game/levelplay/StuntCarTriggers.h"

#include <memory>

namespace engine {
class Animation;
}

namespace game {

class Custom;

class GameTriggers : public engine::Component, public RespawnTriggerReward, public StuntCarTriggers {
    ENGINE_COMPONENT(GameTriggers, engine::Component)

    /// The live component, set when it starts.
    static engine::Ref<GameTriggers> instance;

    int respawn = 2;               ///< respawns left (3, or 4 in the endless run, from the start)
    engine::Vec3 RespawnPos{0.0f}; ///< respawn pose once a save point is reached
    engine::Quat RespawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool savepoint = false;
    engine::Ref<Custom> game; ///< the controller, found when it starts
    int coinscount = 0;
    int failtime = 0;         ///< respawns used
    bool onetime = false;     ///< the finish was handled
    bool onetimee = true;     ///< hazards are armed
    float gravity = 0.0f;     ///< of the last down-force zone entered, m/s²
    bool isDownForce = false; ///< inside a down-force zone: its pull is applied every step
    /// Run time: the boost's post-processing profile whose depth of field the finish camera sets,
    /// fetched at the finish (null before, or when the scene has no boost).
    std::shared_ptr<engine::PostProcessProfile> depth;

    void awake() override;
    void onDestroy() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void respawner1() override;
    void levelfailed() override;
    void cameraanim();
    void stopanim();
    /// The "respawn" ad reward: three fresh respawns, then a respawn.
    void rewardRespawn() override;

    /// Turns a fixed prop into a loose body: a rigid body and a convex hull instead of its box.
    static void loosen(engine::GameObject& prop);

private:
    engine::Routine whattodo();
    engine::Routine respawner();
    engine::Routine thisfunc();
    void finish(engine::GameObject& trigger);
    /// A "GameOver" hit while the hazards are armed; a trigger offers the continue when no respawn
    /// is left, a collision fails the run at once.
    void hazardHit(bool byTrigger);
    /// Spends a respawn: freezes the car and starts the move back and the re-arming.
    void respawnSteps();
    /// The player car's body: the controller's, else the one this component sits on.
    engine::Rigidbody* carBody() const;
    engine::Vec4 respawnRotation() const {
        return {RespawnRotation.x, RespawnRotation.y, RespawnRotation.z, RespawnRotation.w};
    }
    void setRespawnRotation(engine::Vec4 q);
    /// `depth` as the scene dump shows it: the focal length of its depth of field, 0 without one.
    float depthFocalLength() const;
    void setDepthFocalLength(float millimetres);

    /// The animation of the finish camera: on the first child of the first child of the camera rig.
    engine::Animation* finishCameraAnimation() const;

    engine::Ref<engine::Rigidbody> m_ownBody; ///< the body of the car this sits on (stop, down force)
};

} // namespace game
