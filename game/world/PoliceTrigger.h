#pragma once
// The player car's trigger handling in the driving scene: the finish line, hazards with two
// respawns, save points, loose bottles and down-force zones.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

#include <string>

namespace game {

class Gamplay;

class PoliceTrigger : public engine::Component {
    ENGINE_COMPONENT(PoliceTrigger, engine::Component)

    int respawn = 2;               ///< respawns left in this level; never refilled
    engine::Vec3 RespawnPos{0.0f}; ///< where a hazard puts the car back
    engine::Quat RespawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<Gamplay> game;                  ///< found when it starts
    engine::Ref<engine::Rigidbody> myRigidBody; ///< the car's own body, fetched when it starts
    float gravity = 0.0f;                       ///< pull of the last down-force zone entered, m/s²
    bool isDownForce = false;                   ///< inside a down-force zone
    std::string CheckPointPick;                 ///< effect template (prefab name) spawned at a save point

    /// Fetches the body and controller. The first respawn pose is the stunt level's start in stunt
    /// mode, else where the car starts (the scene's spawn point).
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    engine::Vec4 respawnRotation() const {
        return {RespawnRotation.x, RespawnRotation.y, RespawnRotation.z, RespawnRotation.w};
    }
    void setRespawnRotation(engine::Vec4 q) {
        RespawnRotation = glm::normalize(engine::Quat(q.w, q.x, q.y, q.z));
    }
    void hazard();
};

} // namespace game
