/*
 * Keeps a camera on a sphere around a focus point, described by yaw, pitch and distance. onEnable
 * derives those three from the camera's present position, lateUpdate changes the angles by drag or
 * idle drift, and place turns them back into a position and rotation each frame. One touch at a
 * time owns the drag, remembered by its id in m_dragId, where -1 means none.
 */
#include "game/menus/MenuOrbitCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REFLECT(MenuOrbitCamera) {
    r.field("target", &MenuOrbitCamera::target);
    r.field("targetOffset", &MenuOrbitCamera::targetOffset);
    r.field("dragDegreesPerPixel", &MenuOrbitCamera::dragDegreesPerPixel);
    r.field("idleSpin", &MenuOrbitCamera::idleSpin);
    r.field("minPitch", &MenuOrbitCamera::minPitch);
    r.field("maxPitch", &MenuOrbitCamera::maxPitch);
    r.field("yaw", &MenuOrbitCamera::yaw);
    r.field("pitch", &MenuOrbitCamera::pitch);
    r.field("distance", &MenuOrbitCamera::distance);
}

engine::Vec3 MenuOrbitCamera::focus() const {
    return (target ? target->transform().position() : engine::Vec3(0.0f)) + targetOffset;
}

void MenuOrbitCamera::onEnable() {
    m_dragId = -1;
    const engine::Vec3 offset = transform().position() - focus();
    const float len = glm::length(offset);
    // Too close to the focus to give a direction, and dividing by len could fail; the earlier
    // orbit values stay.
    if (len < 0.01f) {
        return;
    }
    distance = len;
    // The clamp guards asin against a ratio that rounding pushes just past 1. minPitch and
    // maxPitch are not applied until the first drag.
    pitch = glm::degrees(std::asin(std::clamp(offset.y / len, -1.0f, 1.0f)));
    // The camera sits at -forward from the focus: heading of the view = heading of -offset.
    yaw = glm::degrees(std::atan2(-offset.x, -offset.z));
}

void MenuOrbitCamera::lateUpdate() {
    const engine::UiSystem* ui = engine::UiSystem::current(world());
    bool dragged = false;
    for (const engine::Touch& t : engine::Input::current().touches()) {
        // A second finger that goes down during a drag is ignored, since m_dragId is already
        // taken.
        if (t.phase == engine::TouchPhase::Began && m_dragId < 0) {
            // Drags that start on a button belong to the button.
            if (ui == nullptr || ui->controlAt(t.position) == nullptr) {
                m_dragId = t.id;
                m_lastPoint = t.position;
            }
        } else if (t.id == m_dragId) {
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) {
                m_dragId = -1;
            } else {
                // At 0.3 degrees per pixel, a drag of 100 pixels to the right adds 30 degrees.
                yaw += (t.position.x - m_lastPoint.x) * dragDegreesPerPixel;
                pitch = std::clamp(pitch + (t.position.y - m_lastPoint.y) * dragDegreesPerPixel, minPitch,
                                   maxPitch);
                m_lastPoint = t.position;
                dragged = true;
            }
        }
    }
    if (m_dragId < 0 && !dragged) {
        yaw += idleSpin * engine::Time::deltaTime();
    }
    // Keeps yaw from growing without limit and losing precision; fmod keeps the sign, so 370
    // becomes 10 and -370 becomes -10.
    yaw = std::fmod(yaw, 360.0f);
    place();
}

void MenuOrbitCamera::place() {
    const float yawR = glm::radians(yaw);
    const float pitchR = glm::radians(pitch);
    // Positive pitch looks down, hence the minus: with yaw 0 and pitch 0 forward is (0, 0, 1) and
    // the camera sits at distance behind the focus on z.
    const engine::Vec3 forward{std::sin(yawR) * std::cos(pitchR), -std::sin(pitchR),
                               std::cos(yawR) * std::cos(pitchR)};
    transform().setPosition(focus() - forward * distance);
    transform().setRotation(engine::lookRotation(forward));
}

} // namespace game
