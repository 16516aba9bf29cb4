#pragma once
// The level-list driving scene's three effect objects, for the car's PlayerDetection: the
// celebration at the finish, the coin pick-up effect and the end-of-level camera.
#include "engine/core/Component.h"

namespace game {

class ParticleManager : public engine::Component {
    ENGINE_COMPONENT(ParticleManager, engine::Component)

    static engine::Ref<ParticleManager> instance; ///< the live registry, set when it starts

    engine::Ref<engine::GameObject> LevelParticles; ///< celebration, shown at the finish
    /// The coin pick-up effect: a particle system and an audio source, moved to each coin taken.
    engine::Ref<engine::GameObject> CoinParticles;
    engine::Ref<engine::GameObject> levelEndCamera; ///< shown at the "finishRotate" pad

    void start() override;
    void onDestroy() override;
};

} // namespace game
