#pragma once
// A tyre set of the garage's shop fitted to a car model: four wheels drawn in place of the car's
// own, each following the car wheel of the same index (the driving package turns and steers those).
#include "engine/core/Component.h"

#include <vector>

namespace game {

class TyreSet : public engine::Component {
    ENGINE_COMPONENT(TyreSet, engine::Component)

    /// The car's wheel objects, siblings of this object: child k of this object copies wheel k's
    /// local position and turn every frame.
    std::vector<engine::Ref<engine::GameObject>> wheels;

    /// In place at once when shown, not a frame late.
    void onEnable() override;
    void lateUpdate() override;

private:
    void follow();
};

} // namespace game
