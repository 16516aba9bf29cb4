/*
 * Reacts to the tags of the triggers the car meets. start fixes the first respawn pose, save
 * points replace it, and hazard either uses it up to respawn times or reports the level failed.
 * Down-force zones work across several calls: entering stores the pull, staying raises
 * isDownForce, leaving clears it, and fixedUpdate applies the force while the flag is up.
 */
#include "game/world/PoliceTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/Preferences.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/Links.h"
#include "game/state/Keys.h"
#include "game/world/DownForce.h"

namespace game {

ENGINE_REFLECT(PoliceTrigger) {
    r.field("respawn", &PoliceTrigger::respawn);
    r.field("RespawnPos", &PoliceTrigger::RespawnPos);
    // Exposed through accessors as x, y, z, w, while the quaternion constructor takes w first; the
    // setter does the reordering and normalises the result.
    r.property("RespawnRotation", &PoliceTrigger::respawnRotation, &PoliceTrigger::setRespawnRotation);
    r.field("game", &PoliceTrigger::game);
    r.field("myRigidBody", &PoliceTrigger::myRigidBody);
    r.field("gravity", &PoliceTrigger::gravity);
    r.field("isDownForce", &PoliceTrigger::isDownForce);
    r.field("CheckPointPick", &PoliceTrigger::CheckPointPick);
}

void PoliceTrigger::start() {
    myRigidBody = gameObject().getComponent<engine::Rigidbody>();
    game = world().findObjectOfType<Gamplay>();
    // Until a save point is passed a hazard puts the car back where the level started it.
    RespawnPos = transform().position();
    RespawnRotation = transform().rotation();
    if (engine::Preferences::getInt(keys::mode) == 4 && game) {
        // The level being played, not the never-written "StuntLevelSelected": the car must come
        // back to the start of its own level.
        const int level = game->validStuntLevel(engine::Preferences::getInt(keys::stuntLevels));
        // An index outside StuntPositions or an empty slot leaves the car's own start pose, stored
        // above, in force.
        if (level >= 0 && level < static_cast<int>(game->StuntPositions.size()) &&
            game->StuntPositions[static_cast<size_t>(level)]) {
            const engine::Transform& pose = game->StuntPositions[static_cast<size_t>(level)]->transform();
            RespawnPos = pose.position();
            RespawnRotation = pose.rotation();
        }
    }
}

void PoliceTrigger::fixedUpdate() {
    if (isDownForce && myRigidBody) {
        // Multiplying by the mass makes the pull an acceleration that is equal for light and heavy
        // cars: a gravity of 20 on a 1000 kg body gives a force of 20000.
        myRigidBody->addForce(-engine::kUp * gravity * myRigidBody->mass());
    }
}

void PoliceTrigger::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = links::objectOf(other);
    if (o.compareTag("Finish")) {
        if (!game) {
            engine::log().warn("PoliceTrigger: finish reached but the scene has no level controller");
        } else {
            // The controller's HondaCar is braked when it is set, otherwise this car's own body;
            // with neither, the level still completes.
            if (engine::Rigidbody* body = game->HondaCar ? game->HondaCar.get() : myRigidBody.get()) {
                body->drag = 1.0f;
            }
            game->Level_Completed();
        }
    } else if (o.compareTag("GameOver")) {
        hazard();
    } else if (o.compareTag("SavePoint")) {
        const engine::Vec3 at = o.transform().position();
        o.setActive(false);
        // The respawn point lies above the save point, so the car drops in: a save point at height
        // 2 brings it back at height 5, and the effect appears at height 6.
        RespawnPos = at + engine::Vec3(0.0f, 3.0f, 0.0f);
        if (!CheckPointPick.empty()) {
            const engine::Prefab effect = engine::PrefabRegistry::find(CheckPointPick);
            if (effect.valid()) {
                world().instantiate(effect, at + engine::Vec3(0.0f, 4.0f, 0.0f),
                                    engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            } else {
                engine::log().warn("PoliceTrigger: save-point effect '{}' does not exist", CheckPointPick);
            }
        }
        RespawnRotation = o.transform().rotation();
    } else if (o.compareTag("Bottle")) {
        // A bottle knocked loose: it becomes a body of its own with a hull instead of its box.
        if (o.getComponent<engine::Rigidbody>() == nullptr) {
            // Happens once per bottle, since a later touch finds the body and goes straight on to
            // the box.
            o.addComponent<engine::Rigidbody>();
            o.addComponent<engine::MeshCollider>()->setConvex(true);
        }
        if (auto* box = o.getComponent<engine::BoxCollider>()) {
            box->setEnabled(false);
        }
    }
    if (o.compareTag("downforce")) {
        if (auto* zone = o.getComponent<DownForce>()) {
            // The value stays after the car leaves; isDownForce alone decides whether it is
            // applied.
            gravity = zone->gravityValue;
        }
    }
}

void PoliceTrigger::onTriggerStay(engine::Collider& other) {
    if (links::objectOf(other).compareTag("downforce")) {
        // Raised on each stay rather than on entry, so when two zones overlap, leaving one clears
        // the flag only until the other's next stay call.
        isDownForce = true;
    }
}

void PoliceTrigger::onTriggerExit(engine::Collider& other) {
    if (links::objectOf(other).compareTag("downforce")) {
        isDownForce = false;
    }
}

void PoliceTrigger::hazard() {
    // With the default of 2, the first and second hazards put the car back and the third fails the
    // level.
    if (respawn <= 0) {
        if (game) {
            game->Level_Failed();
        } else {
            engine::log().warn("PoliceTrigger: hazard hit but the scene has no level controller");
        }
        return;
    }
    respawn -= 1;
    if (myRigidBody) {
        // The speed is cleared along with the move, or the car would carry its fall on from the
        // respawn point.
        myRigidBody->setVelocity(engine::Vec3(0.0f));
        // A car that fell off spinning must not land back spinning.
        myRigidBody->setAngularVelocity(engine::Vec3(0.0f));
    }
    transform().setPositionAndRotation(RespawnPos, RespawnRotation);
}

} // namespace game
