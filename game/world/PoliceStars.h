#pragma once
// The wanted level of the pursuit: a star lights for every police car wrecked, and while few police
// cars are about, reinforcements are called in.
#include "engine/core/Component.h"

#include <vector>

namespace game {

class Gamplay;

class PoliceStars : public engine::Component {
    ENGINE_COMPONENT(PoliceStars, engine::Component)

    /// The highest wanted level.
    static constexpr int kMaxStars = 4;
    /// With at most this many police cars in play a wreck calls reinforcements.
    static constexpr int kReinforceBelow = 3;

    int starNum = 0;                                         ///< wanted level 0..4
    std::vector<engine::Ref<engine::GameObject>> Stars;      ///< star object per level, index 0..4
    engine::Ref<Gamplay> game;                               ///< found when it starts
    std::vector<engine::Ref<engine::GameObject>> activecars; ///< police cars in play

    void start() override;
    /// A police car was wrecked: raise the wanted level and maybe call reinforcements.
    void StarUpdate();
    /// The second reinforcement, 5 s after a wreck: always comes.
    void Spawn();

private:
    void reinforce();
};

} // namespace game
