/*
 * Holds three effect objects and publishes itself through a static reference, which
 * PlayerDetection reads.
 */
#include "game/world/ParticleManager.h"

#include "engine/core/ProcessState.h"

namespace game {
namespace {

const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { ParticleManager::instance = nullptr; });
    return true;
}();

} // namespace

engine::Ref<ParticleManager> ParticleManager::instance;

ENGINE_REFLECT(ParticleManager) {
    r.staticField("instance", &ParticleManager::instance);
    r.field("LevelParticles", &ParticleManager::LevelParticles);
    r.field("CoinParticles", &ParticleManager::CoinParticles);
    r.field("levelEndCamera", &ParticleManager::levelEndCamera);
}

void ParticleManager::start() {
    instance = this;
}

void ParticleManager::onDestroy() {
    // If another one has already started and taken over instance, destroying this one must leave
    // that reference alone.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

} // namespace game
