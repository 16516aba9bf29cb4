#pragma once
// The car's engine note: the pitch of the looping engine clip follows the speed the car reports.
#include "engine/core/Component.h"

namespace engine {

class AudioSource;

/// Drives the AudioSource on its object (adding the built-in engine loop when it has no clip): the
/// car code calls setSpeed() with its speed in km/h, and each frame the pitch eases towards
/// idlePitch + (maxPitch - idlePitch) x speed / topSpeed (clamped to the two pitches).
class EngineSound : public Component {
    ENGINE_COMPONENT(EngineSound, Component)

public:
    float idlePitch = 0.8f;  ///< pitch standing still
    float maxPitch = 2.2f;   ///< pitch at topSpeed and above
    float topSpeed = 180.0f; ///< km/h at which the pitch peaks
    float response = 8.0f;   ///< per second: how fast the pitch follows

    /// The car's speed in km/h (negative: reversing, treated as its size).
    void setSpeed(float kmh) { m_speed = kmh < 0.0f ? -kmh : kmh; }
    float speed() const { return m_speed; }
    /// The pitch the speed asks for.
    float targetPitch() const;

    void awake() override;
    void update() override;

private:
    float m_speed = 0.0f;
};

} // namespace engine
