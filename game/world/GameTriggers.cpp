/*
 * Turns the car's contacts into run state, choosing by tag, and passes the outcome to Custom when
 * the scene has one. A hazard goes through hazardHit() to respawnSteps(), which freezes the car
 * and starts two timed routines: respawner() moves it back and thisfunc() arms the hazards again.
 * The finish goes through finish(), which slows time and schedules whattodo() for the hand-over
 * and cameraanim(), then stopanim(), for the camera. The latches onetime and onetimee keep
 * repeated contacts from starting either path twice.
 */
#include "game/world/GameTriggers.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Animation.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/Links.h"
#include "game/levelplay/noscontroller.h"
#include "game/state/Keys.h"
#include "game/world/DownForce.h"
#include "game/world/ScoreManager.h"

namespace game {
namespace {

using engine::Preferences;

/// Respawns a run starts with: the endless run allows one more.
constexpr int kRespawns = 3, kEndlessRespawns = 4;
/// A save point puts the car back this far above it, metres.
constexpr float kSavePointLift = 3.0f;
/// The finish: slow motion, then the finish camera after 0.7 s and the hand-over after 0.3 s (both
/// scaled); the camera animates for 1.26 s; the depth of field it ends on.
constexpr float kFinishTimeScale = 0.3f;
constexpr float kFinishCameraAfter = 0.7f;
// At a time scale of 0.3 this wait lasts 1 s of real time and the camera's 0.7 s about 2.3 s, so
// the hand-over comes before the finish camera while that scale holds.
constexpr float kHandOverAfter = 0.3f;
constexpr float kFinishCameraFor = 1.26f;
constexpr float kFinishFocalLength = 116.0f;
/// A respawn moves the car after 0.5 s and arms the hazards again after 2.01 s.
constexpr float kRespawnMoveAfter = 0.5f;
// Counted from the hit, like the move: 2.01 - 0.5 leaves the car about 1.5 s at its respawn pose
// before a hazard counts again.
constexpr float kRearmAfter = 2.01f;

// The static reference outlives a run of the game, so a process reset has to clear it.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { GameTriggers::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<GameTriggers> GameTriggers::instance;

ENGINE_REFLECT(GameTriggers) {
    r.staticField("instance", &GameTriggers::instance);
    r.field("respawn", &GameTriggers::respawn);
    r.field("RespawnPos", &GameTriggers::RespawnPos);
    r.property("RespawnRotation", &GameTriggers::respawnRotation, &GameTriggers::setRespawnRotation);
    r.field("savepoint", &GameTriggers::savepoint);
    r.field("game", &GameTriggers::game);
    r.field("coinscount", &GameTriggers::coinscount);
    r.field("failtime", &GameTriggers::failtime);
    r.field("onetime", &GameTriggers::onetime);
    r.field("onetimee", &GameTriggers::onetimee);
    r.field("gravity", &GameTriggers::gravity);
    r.field("isDownForce", &GameTriggers::isDownForce);
    r.property("depth", &GameTriggers::depthFocalLength, &GameTriggers::setDepthFocalLength);
    r.op("respawner1", &GameTriggers::respawner1);
    r.op("levelfailed", &GameTriggers::levelfailed);
    r.op("cameraanim", &GameTriggers::cameraanim);
    r.op("stopanim", &GameTriggers::stopanim);
}

void GameTriggers::setRespawnRotation(engine::Vec4 q) {
    // The vector holds x, y, z, w while the quaternion's constructor takes w first. Normalizing
    // keeps an edited value a pure rotation.
    RespawnRotation = glm::normalize(engine::Quat(q.w, q.x, q.y, q.z));
}

float GameTriggers::depthFocalLength() const {
    return depth && depth->depthOfField ? depth->depthOfField->focalLength : 0.0f;
}

void GameTriggers::setDepthFocalLength(float millimetres) {
    if (depth && depth->depthOfField) {
        depth->depthOfField->focalLength = millimetres;
    }
}

void GameTriggers::awake() {
    RewardTargets<RespawnTriggerReward>::join(*this, *this);
}

void GameTriggers::onDestroy() {
    RewardTargets<RespawnTriggerReward>::leave(*this);
    // Another component may have taken over in its start(); destroying this one must not clear
    // that newer reference.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

void GameTriggers::start() {
    coinscount = 0;
    failtime = 0;
    onetimee = true;
    savepoint = false;
    onetime = false;
    // Replaces the field's initial 2, so the count a run begins with depends on the stored mode
    // alone.
    respawn = Preferences::getInt(keys::modes) == Custom::kEndlessRun ? kEndlessRespawns : kRespawns;
    instance = this;
    game = world().findObjectOfType<Custom>(true);
    if (!game) {
        game = Custom::instance;
    }
    if (!game) {
        engine::log().warn("GameTriggers on '{}': the scene has no stunt controller; the triggers only count",
                           gameObject().path());
    }
    // The search goes up through the parents, so the component may sit below the object that
    // carries the body.
    m_ownBody = gameObject().getComponentInParent<engine::Rigidbody>();
}

void GameTriggers::fixedUpdate() {
    // The zone's pull, as the pursuit car's triggers apply it: weight times the zone's gravity.
    if (isDownForce && m_ownBody) {
        // Multiplying by the mass makes the pull an acceleration that is the same for any car: at
        // 5 m/s², a 1200 kg car gets 6000 N downwards.
        m_ownBody->addForce(-engine::kUp * gravity * m_ownBody->mass());
    }
}

// ---- contacts ----

void GameTriggers::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = links::objectOf(other);
    if (o.compareTag("Infinite_Mode")) {
        if (game) {
            game->infinite_complete();
        }
    }
    if (o.compareTag("Finish") && !onetime) {
        finish(o);
    } else if (o.compareTag("GameOver") && onetimee) {
        hazardHit(true);
    } else if (o.compareTag("SavePoint")) {
        if (game) {
            game->positionsoundd();
        }
        savepoint = true;
        // Switched off so the same save point is not taken again; a later one simply overwrites
        // the pose. A marker at height 2 puts the car back at height 5, facing the marker's way.
        o.setActive(false);
        RespawnPos = o.transform().position() + engine::Vec3(0.0f, kSavePointLift, 0.0f);
        RespawnRotation = o.transform().rotation();
    } else if (o.compareTag("Bottle")) {
        loosen(o);
    } else if (o.compareTag("stop")) {
        if (m_ownBody) {
            m_ownBody->setKinematic(true);
        }
    } else if (o.compareTag("coin")) {
        coinscount += 1;
        if (game) {
            game->coinsoundd();
        }
        // The coin goes out of play as it is counted, so it adds one only once.
        o.setActive(false);
    }
    if (o.compareTag("downforce")) {
        if (auto* zone = o.getComponent<DownForce>()) {
            gravity = zone->gravityValue;
        } else {
            engine::log().warn("GameTriggers: down-force zone '{}' has no DownForce; its pull stays {}",
                               o.path(), gravity);
        }
    }
}

void GameTriggers::onTriggerStay(engine::Collider& other) {
    if (links::objectOf(other).compareTag("downforce")) {
        // Set on every stay rather than on entry: where two zones overlap, leaving one clears the
        // flag and the other's next stay sets it again. The strength stays that of the zone
        // entered last.
        isDownForce = true;
    }
}

void GameTriggers::onTriggerExit(engine::Collider& other) {
    if (links::objectOf(other).compareTag("downforce")) {
        isDownForce = false;
    }
}

void GameTriggers::onCollisionEnter(const engine::Collision& collision) {
    if (Preferences::getInt(keys::modes) == Custom::kDriftFreeRide) {
        // A knock ends the drift that was building; hazards do not count in the free ride.
        if (ScoreManager* scorer = ScoreManager::instance.get()) {
            scorer->wastescore();
        }
        return;
    }
    if (collision.gameObject && collision.gameObject->compareTag("GameOver") && onetimee) {
        hazardHit(false);
    }
}

void GameTriggers::hazardHit(bool byTrigger) {
    // Disarmed before anything else, so further contacts during the respawn cost nothing. Only
    // thisfunc() arms the hazards again within a run, so with no respawn left they stay off until
    // a reward starts a new respawn.
    onetimee = false;
    engine::log().info("GameTriggers: hazard hit, {} respawns left", respawn);
    // Starting from 3, the first three hits each spend a respawn and the fourth finds 0 and takes
    // the branch below.
    if (respawn > 0) {
        if (byTrigger) {
            respawner1();
        } else {
            respawnSteps();
        }
    } else if (respawn == 0) {
        if (!game) {
            return;
        }
        if (byTrigger) {
            game->continueif();
        } else {
            // Crashing into a hazard with no respawn left ends the run at once, with no offer.
            Preferences::setInt(keys::coinscount, coinscount);
            game->Level_Failed();
        }
    }
}

// ---- the finish ----

void GameTriggers::finish(engine::GameObject& trigger) {
    if (game && game->cameraobject) {
        // The chase camera may sit on the camera object itself or below it. It is switched off so
        // it stops steering the view during the finish.
        engine::ChaseCamera* camera = game->cameraobject->getComponent<engine::ChaseCamera>();
        if (camera == nullptr) {
            camera = game->cameraobject->getComponentInChildren<engine::ChaseCamera>(true);
        }
        if (camera) {
            camera->setEnabled(false);
        }
    }
    if (game && game->My_corolla_car) {
        if (auto* controller = game->My_corolla_car->getComponent<engine::CarController>()) {
            controller->setEnabled(false);
        }
    }
    engine::GameObject* holder = trigger.parent() ? trigger.parent()->parent() : nullptr;
    // Children 1 and 2 are the second and third, so at least three are needed.
    if (holder && holder->childCount() > 2) {
        holder->child(1)->setActive(true);
        holder->child(2)->setActive(true);
    } else {
        engine::log().warn(
            "GameTriggers: finish '{}' has no celebration (children 1 and 2 of its grandparent)",
            trigger.path());
    }
    // Both counts are stored before whattodo() calls Level_Completed().
    Preferences::setInt(keys::failtime, failtime);
    Preferences::setInt(keys::coinscount, coinscount);
    engine::log().info("GameTriggers: finish with {} coins", coinscount);
    onetime = true;
    world().setTimeScale(kFinishTimeScale);
    invoke("cameraanim", kFinishCameraAfter, &GameTriggers::cameraanim);
    startRoutine("whattodo", whattodo());
}

engine::Routine GameTriggers::whattodo() {
    co_await engine::wait_seconds(kHandOverAfter);
    if (auto* animation = gameObject().getComponent<engine::Animation>()) {
        animation->setEnabled(false);
    }
    // The player's car controller: a traffic car found first in the scene must keep its engine.
    engine::CarController* controller = engine::CarController::current();
    // With no current car controller, the car that Custom holds is used instead.
    if (controller == nullptr && game && game->My_corolla_car) {
        controller = game->My_corolla_car->getComponent<engine::CarController>();
    }
    if (controller) {
        controller->engineRunning = false;
    }
    if (game) {
        game->Level_Completed();
    }
}

void GameTriggers::cameraanim() {
    // Normal speed returns first, so the wait for stopanim() below runs at full speed and not in
    // slow motion.
    world().setTimeScale(1.0f);
    if (noscontroller* boost = noscontroller::instance.get(); boost && boost->vol && boost->vol->profile) {
        // This shares the boost's own profile and makes no copy, so the focal length set here
        // changes what the boost's volume uses.
        depth = boost->vol->profile;
        if (depth->depthOfField) {
            depth->depthOfField->focalLength = kFinishFocalLength;
        }
    }
    if (engine::Animation* animation = finishCameraAnimation()) {
        animation->setEnabled(true);
    }
    invoke("stopanim", kFinishCameraFor, &GameTriggers::stopanim);
}

void GameTriggers::stopanim() {
    if (engine::Animation* animation = finishCameraAnimation()) {
        animation->setEnabled(false);
    }
}

// Each level of the walk may be absent; the result is then null and both callers leave the camera
// alone.
engine::Animation* GameTriggers::finishCameraAnimation() const {
    engine::GameObject* rig = game ? game->cameraobject.get() : nullptr;
    engine::GameObject* first = rig && rig->childCount() > 0 ? rig->child(0) : nullptr;
    engine::GameObject* camera = first && first->childCount() > 0 ? first->child(0) : nullptr;
    return camera ? camera->getComponent<engine::Animation>() : nullptr;
}

// ---- respawns and failure ----

void GameTriggers::respawner1() {
    // Zero respawns leads to the continue offer, a negative count to nothing, and a positive one
    // is spent.
    if (respawn == 0) {
        if (game) {
            game->continueif();
        }
        return;
    }
    if (respawn < 0) {
        return;
    }
    respawnSteps();
}

void GameTriggers::respawnSteps() {
    respawn -= 1;
    failtime += 1;
    if (engine::Rigidbody* body = carBody()) {
        // The speeds are zeroed so the crash's motion does not carry on when respawner() releases
        // the body.
        body->setVelocity(engine::Vec3(0.0f));
        body->setAngularVelocity(engine::Vec3(0.0f));
        body->setKinematic(true);
    }
    startRoutine("respawner", respawner());
    startRoutine("thisfunc", thisfunc());
}

engine::Routine GameTriggers::respawner() {
    co_await engine::wait_seconds(kRespawnMoveAfter);
    // Fetched again after the wait, because the body may have gone in the meantime.
    engine::Rigidbody* body = carBody();
    if (body == nullptr) {
        co_return;
    }
    engine::Transform& car = body->gameObject().transform();
    // The last save point wins over the level's start. The body stays kinematic until the pose is
    // set, so physics does not move it in between.
    if (savepoint) {
        car.setPositionAndRotation(RespawnPos, RespawnRotation);
    } else if (game && game->objectl) {
        car.setPositionAndRotation(game->objectl->transform().position(),
                                   game->objectl->transform().rotation());
    } else {
        engine::log().warn("GameTriggers: no save point and no level start to respawn at; the car stays");
    }
    // Released even when there was nowhere to move to; otherwise the car would stay frozen where
    // it crashed.
    body->setKinematic(false);
}

engine::Routine GameTriggers::thisfunc() {
    co_await engine::wait_seconds(kRearmAfter);
    onetimee = true;
}

void GameTriggers::levelfailed() {
    // Stored first, so the coin count is in the preferences when Level_Failed() runs.
    Preferences::setInt(keys::coinscount, coinscount);
    if (game) {
        game->Level_Failed();
    } else {
        engine::log().warn("GameTriggers: the run failed but the scene has no stunt controller");
    }
}

void GameTriggers::rewardRespawn() {
    failtime = 0;
    respawn = kRespawns;
    // Spends one of the fresh respawns at once: 3 becomes 2, and failtime goes from 0 to 1.
    respawner1();
}

// ---- helpers ----

engine::Rigidbody* GameTriggers::carBody() const {
    // The body Custom names is preferred; the component's own serves scenes without it.
    if (game && game->corolla_car) {
        return game->corolla_car.get();
    }
    return m_ownBody.get();
}

void GameTriggers::loosen(engine::GameObject& prop) {
    // A prop that already has a body is not given a second one, so hitting the same bottle again
    // is harmless to its setup.
    if (prop.getComponent<engine::Rigidbody>() == nullptr) {
        prop.addComponent<engine::Rigidbody>();
        prop.addComponent<engine::MeshCollider>()->setConvex(true);
    }
    if (auto* box = prop.getComponent<engine::BoxCollider>()) {
        // The box goes off whether or not a body was added, leaving the hull to give the prop its
        // shape.
        box->setEnabled(false);
    }
}

} // namespace game
