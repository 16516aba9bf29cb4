#pragma once
// The thief car's health in the free-roam mission: every ram by the player costs a fifth; at zero
// the thief is busted once: the clock stops, the busted banner shows, +1000 "GoldAmount".
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class Gamplay;

class Health_freemode : public engine::Component {
    ENGINE_COMPONENT(Health_freemode, engine::Component)

    engine::Ref<engine::Image> Health; ///< the thief's health bar
    bool dead = false;                 ///< busted
    engine::Ref<Gamplay> game;         ///< found when it starts

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void bust();
};

} // namespace game
