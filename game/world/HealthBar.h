#pragma once
// A police car's health: every ram by the player costs a tenth; at zero the car is wrecked once
// (lights out, explosion, +100 "Cash", the wanted level rises) and removed 5 s later.
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

namespace game {

class Gamplay;
class PoliceStars;

class HealthBar : public engine::Component {
    ENGINE_COMPONENT(HealthBar, engine::Component)

    engine::Ref<engine::MeshRenderer> carBody; ///< the car's body; materials 0 and 1 carry the lights
    engine::Ref<engine::GameObject> Blast;     ///< explosion effect shown at the wreck
    engine::Ref<engine::Image> Health;         ///< the health bar; its fill amount is the health
    bool dead = false;
    engine::Ref<Gamplay> game;            ///< found when it starts
    engine::Ref<PoliceStars> _policestar; ///< found when it starts

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void wreck();
};

} // namespace game
