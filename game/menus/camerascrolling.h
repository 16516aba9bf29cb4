#pragma once
// Turns the menu camera's orbit on while its screen is shown, and parks the camera when it is not.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

/// Enabled: enables the orbit component of maincameraa. Disabled: disables it and puts the camera
/// at kParkedPosition with kParkedEuler.
class camerascrolling : public engine::Component {
    ENGINE_COMPONENT(camerascrolling, engine::Component)

    /// Where the camera rests while the orbit is off.
    static constexpr engine::Vec3 kParkedPosition{-1.61f, 2.44f, -6.37f};
    /// Its rotation there, Euler angles in degrees.
    static constexpr engine::Vec3 kParkedEuler{11.5f, -10.78f, -1.522f};

    engine::Ref<engine::GameObject> maincameraa; ///< the menu camera, carrying a MenuOrbitCamera

    void onEnable() override;
    void onDisable() override;
};

} // namespace game
