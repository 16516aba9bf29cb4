#include "game/world/ChaseCameraLens.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"

#include <algorithm>

namespace game {

ENGINE_REFLECT(ChaseCameraLens) {
    r.field("widestView", &ChaseCameraLens::widestView);
}

void ChaseCameraLens::lateUpdate() {
    auto* camera = gameObject().getComponent<engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    const auto* rig = gameObject().getComponent<engine::ChaseCamera>();
    if (rig == nullptr || !rig->isActiveAndEnabled()) {
        // Handed to a cutscene, the view keeps the width it had rather than jump.
        return;
    }
    const float wanted = std::max(rig->fieldOfViewWidening(), 0.0f);
    camera->fieldOfViewOffset = std::clamp(widestView - camera->fieldOfView, 0.0f, wanted);
}

void ChaseCameraLens::onDisable() {
    // Hidden with its camera (a speed camera's photo), the view comes back as it went.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    if (auto* camera = gameObject().getComponent<engine::Camera>()) {
        camera->fieldOfViewOffset = 0.0f;
    }
}

} // namespace game
