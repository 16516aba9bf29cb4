/*
 * Chooses the camera to draw with and supplies its matrices, using a left-handed view and a clip
 * depth of -1 to 1. worldToScreenPoint() goes through the same two matrices, so its results follow
 * the drawn field of view, offset included.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

ENGINE_REFLECT(Camera) {
    r.field("fieldOfView", &Camera::fieldOfView);
    r.field("nearClipPlane", &Camera::nearClipPlane);
    r.field("farClipPlane", &Camera::farClipPlane);
    r.field("depth", &Camera::depth);
    r.field("clearFlags", &Camera::clearFlags);
    r.field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::current(const World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        // The strict comparison keeps the first camera found when depths are equal.
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) {
            best = c;
        }
    }
    return best;
}

Camera* Camera::main() {
    World* world = World::current();
    if (!world) {
        return nullptr;
    }
    // Among tagged objects the first usable camera wins whatever its depth; depth decides only in
    // the fallback below.
    for (GameObject* o : world->findAllWithTag("MainCamera")) {
        if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) {
            return c;
        }
    }
    return current(*world);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

float Camera::drawnFieldOfView() const {
    // The offset is added here and never written into fieldOfView, so an animation track driving
    // that field does not erase it. The clamp keeps the angle inside the open range 0 to 180 that
    // a perspective needs: 170 + 20 gives 179.
    return std::clamp(fieldOfView + fieldOfViewOffset, 1.0f, 179.0f);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = glm::radians(drawnFieldOfView());
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    // Far stays beyond near, because the projection divides by their difference.
    const float farPlane = std::max(farClipPlane, nearPlane + 0.01f);
    return glm::perspectiveLH_NO(fov, std::max(aspect, 0.01f), nearPlane, farPlane);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, float width, float height) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix(width / std::max(height, 1.0f)) * view;
    // The point lies in the camera's own plane, where the divide by w would blow up; the screen
    // centre stands in.
    if (std::abs(clip.w) < 1e-6f) {
        return Vec3(width * 0.5f, height * 0.5f, view.z);
    }
    const Vec3 ndc = Vec3(clip) / clip.w;
    // Pixels count from the top left, so y is flipped: on 800 x 600, ndc (0.5, 0.5) lands at (600,
    // 150). z is the distance along the view direction, negative behind the camera.
    return Vec3((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, view.z);
}

} // namespace engine
