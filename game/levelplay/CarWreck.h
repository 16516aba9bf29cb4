#pragma once
// What is left of a car after it blows up: its body charred black, every lamp dead and a column of
// smoke rising from it. Turned on once, by whatever destroys the car (the bomb run's bomb).
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace game {

class CarWreck : public engine::Component {
    ENGINE_COMPONENT(CarWreck, engine::Component)
public:
    /// The car's look: every mesh renderer under it is charred.
    engine::Ref<engine::GameObject> body;
    /// Shown when the car is wrecked (a smoke column; hidden until then).
    engine::Ref<engine::GameObject> smoke;
    /// Shared materials the wreck is drawn with: soot for painted and trim surfaces, deadLamp for
    /// lamps (unlit or glowing slots). Null ones are made on first use ("Wreck soot", "Wreck lamp").
    std::shared_ptr<engine::Material> soot, deadLamp;
    bool wrecked = false; ///< the car has been wrecked (it happens once)

    /// Chars the body, puts out the car's lights and shows the smoke; a second call does nothing.
    /// The car's own shared materials are left alone (other cars use them): only this car's
    /// renderers change what they draw with.
    void wreck();
};

} // namespace game
