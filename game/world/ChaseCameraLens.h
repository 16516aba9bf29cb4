#pragma once
// Widens the camera on its object by what the chase camera beside it asks for at speed.
#include "engine/core/Component.h"

namespace game {

/// Hands the ChaseCamera's widening to the Camera on the same object through the camera's
/// fieldOfViewOffset, so the field of view that scenes, the boost's zoom animation and other game
/// code set stays theirs and nothing fights over it. The widening gives way near `widestView`: a
/// view that game code has already widened (the boost) is widened no further than that. While the
/// rig is disabled (a cutscene has the camera) the widening holds where it was.
class ChaseCameraLens : public engine::Component {
    ENGINE_COMPONENT(ChaseCameraLens, engine::Component)
public:
    float widestView = 80.0f; ///< degrees the widened view stays within

    void lateUpdate() override;
    /// Switched off on a shown object, hands the camera back unwidened.
    void onDisable() override;
};

} // namespace game
