#pragma once
// Keeps an interface widget over a moving object in the 3D view (a police car's health bar), out of
// sight while the object is hidden, and removes the widget when the object is gone.
#include "engine/core/Component.h"

namespace game {

class ScreenMarker : public engine::Component {
    ENGINE_COMPONENT(ScreenMarker, engine::Component)
public:
    engine::Ref<engine::GameObject> target; ///< the object followed; when destroyed, so is the marker
    engine::Vec3 offset{0.0f, 2.4f, 0.0f};  ///< world metres above the target's origin
    float maxDistance = 90.0f;              ///< beyond this the marker is put out of sight

    void lateUpdate() override;

private:
    bool m_hadTarget = false;
};

} // namespace game
