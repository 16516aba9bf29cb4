#include "engine/vehicle/SteeringWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(SteeringWheel) {
    r.field("maxAngle", &SteeringWheel::maxAngle);
    r.field("returnSpeed", &SteeringWheel::returnSpeed);
    r.field("highlight", &SteeringWheel::highlight);
}

float SteeringWheel::value() const {
    if (!(maxAngle > 0.0f)) {
        return 0.0f;
    }
    return std::clamp(m_angle / maxAngle, -1.0f, 1.0f);
}

float SteeringWheel::pointerAngle(Vec2 canvasPoint) const {
    const Vec2 c = rect().center();
    // Canvas y grows downwards, so this angle grows clockwise as seen on screen.
    return glm::degrees(std::atan2(canvasPoint.y - c.y, canvasPoint.x - c.x));
}

void SteeringWheel::pointerPressed(Vec2 canvasPoint, bool first) {
    if (first) {
        setHeld(true);
        m_lastPointerAngle = pointerAngle(canvasPoint);
    }
}

void SteeringWheel::pointerDragged(Vec2 canvasPoint) {
    if (!m_held) {
        return;
    }
    const float now = pointerAngle(canvasPoint);
    float delta = now - m_lastPointerAngle;
    // Crossing the ±180° seam is a small turn, not a whole one.
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    m_lastPointerAngle = now;
    m_angle = std::clamp(m_angle + delta, -maxAngle, maxAngle);
    showAngle();
}

void SteeringWheel::pointerReleased(Vec2 /*canvasPoint*/, bool last, PointerRelease /*how*/) {
    if (last) {
        setHeld(false);
    }
}

void SteeringWheel::update() {
    if (!m_held && m_angle != 0.0f) {
        m_angle = moveTowards(m_angle, 0.0f, returnSpeed * world().unscaledDeltaTime());
        showAngle();
    }
}

void SteeringWheel::onDisable() {
    setHeld(false);
    m_angle = 0.0f;
    showAngle();
}

void SteeringWheel::setHeld(bool held) {
    m_held = held;
    if (highlight && highlight->activeSelf() != held) {
        highlight->setActive(held);
    }
}

void SteeringWheel::showAngle() {
    transform().setLocalEulerAngles({0.0f, 0.0f, -m_angle});
    // The interface draws a widget turned by its own rotation; hit tests keep the unturned rect, so
    // the wheel is grabbed the same wherever it points.
    for (Widget* w : gameObject().getComponents<Widget>()) {
        w->rotation = m_angle;
    }
}

} // namespace engine
