/*
 * Turns what the car touches into level events, chosen by the tag of the other object. Coins are
 * paid at once, while finishing and failing set a flag and tell GameManager after a delay. A
 * "hurdle" collision slows the whole world for a while. GameManager and ParticleManager are
 * reached through their static instances and checked for null, so the car also works in a scene
 * that lacks them.
 */
#include "game/world/PlayerDetection.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Collider.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/GameManager.h"
#include "game/levelplay/Links.h"
#include "game/state/Keys.h"
#include "game/world/ParticleManager.h"

namespace game {
namespace {

using engine::Preferences;

// The constant exists to run this lambda during static initialization, which registers the reset
// that drops the static reference.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { PlayerDetection::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<PlayerDetection> PlayerDetection::instance;

ENGINE_REFLECT(PlayerDetection) {
    r.staticField("instance", &PlayerDetection::instance);
    r.field("coins", &PlayerDetection::coins);
    r.field("completed", &PlayerDetection::completed);
    r.op("LevelFailed", &PlayerDetection::LevelFailed);
}

void PlayerDetection::start() {
    instance = this;
    // Read once; after this, coin() adds to the copy in coins and writes the whole total back.
    coins = Preferences::getInt(keys::Cash, 0);
}

void PlayerDetection::onDestroy() {
    // A newer instance may already have taken the reference, and it must keep it.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

void PlayerDetection::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = links::objectOf(other);
    GameManager* game = GameManager::instance.get();
    ParticleManager* effects = ParticleManager::instance.get();
    if (o.compareTag("Coin")) {
        coin(o);
    } else if (o.compareTag("LevelComplete")) {
        levelComplete();
    } else if (o.compareTag("finishRotate")) {
        if (effects != nullptr) {
            links::setShown(effects->levelEndCamera, true, *effects, "levelEndCamera");
        }
    } else if (o.compareTag("carStop")) {
        engine::CarController* car = engine::CarController::current();
        if (car == nullptr) {
            // Falls back on a search of the world when no car is current.
            car = world().findObjectOfType<engine::CarController>();
        }
        if (auto* body = car ? car->gameObject().getComponent<engine::Rigidbody>() : nullptr) {
            // A kinematic body is no longer moved by forces or collisions, so the car stays where
            // it is.
            body->setKinematic(true);
        }
    } else if (o.compareTag("GameFail")) {
        LevelFailed();
    } else if (o.compareTag("checkpoint")) {
        if (game != nullptr) {
            // Each checkpoint replaces the one before, so GameManager holds the last one touched.
            game->checkPoint = &o;
        }
    }
    // "cinematic" volumes are the camera's business: nothing happens to the car there.
}

void PlayerDetection::coin(engine::GameObject& coin) {
    // Hidden when taken: another of the car's colliders meeting it in the same step finds it gone.
    if (!coin.activeSelf()) {
        return;
    }
    coins += kCoinValue;
    // Saved with each coin, so leaving the level early keeps what was collected.
    Preferences::setInt(keys::Cash, coins);
    if (GameManager* game = GameManager::instance.get(); game != nullptr && game->gameCoins) {
        game->gameCoins->text = std::to_string(coins);
    }
    ParticleManager* effects = ParticleManager::instance.get();
    if (effects != nullptr && effects->CoinParticles) {
        engine::GameObject& burst = *effects->CoinParticles;
        // One effect object serves the coins in turn. It is moved before it plays, so the burst
        // appears where this coin was.
        burst.transform().setPosition(coin.transform().position());
        if (auto* particles = burst.getComponent<engine::ParticleSystem>()) {
            particles->play();
        }
        if (auto* sound = burst.getComponent<engine::AudioSource>()) {
            sound->play();
        }
    }
    // Gone at once, so the same coin cannot pay twice.
    coin.setActive(false);
    world().destroy(&coin);
}

void PlayerDetection::levelComplete() {
    if (completed) {
        return;
    }
    // The finish may be touched by several colliders or crossed again; the flag lets one call
    // through to GameManager.
    completed = true;
    if (ParticleManager* effects = ParticleManager::instance.get()) {
        links::setShown(effects->LevelParticles, true, *effects, "LevelParticles");
    }
    // A hurdle's slow motion may still be on at the finish; this ends it.
    world().setTimeScale(1.0f);
    invoke("onLevelComplete", kCompleteDelay, [] {
        // Looked up again when the delay is over, because the GameManager may have gone in the
        // meantime.
        if (GameManager* game = GameManager::instance.get()) {
            game->onLevelComplete();
        }
    });
}

void PlayerDetection::LevelFailed() {
    // A level already completed can no longer fail, and repeated calls during the delay do not
    // queue a second failure.
    if (m_failing || completed) {
        return;
    }
    m_failing = true;
    GameManager* game = GameManager::instance.get();
    if (game != nullptr) {
        links::setShown(game->DrvCanvas, false, *game, "DrvCanvas");
    }
    if (auto* car = gameObject().getComponent<engine::CarController>()) {
        // The driver loses control straight away, while GameManager hears of the failure after
        // kFailDelay.
        car->canControl = false;
    }
    invoke("onLevelFailed", kFailDelay, [] {
        if (GameManager* live = GameManager::instance.get()) {
            live->onLevelFailed();
        }
    });
}

void PlayerDetection::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->compareTag("hurdle")) {
        return;
    }
    // The time scale belongs to the world, so traffic and effects slow down together with the car.
    world().setTimeScale(kHurdleTimeScale);
    // Each hit restores on its own: the first restore to come back sets full speed.
    invoke("hurdle", kHurdleSeconds, [this] { world().setTimeScale(1.0f); });
}

} // namespace game
