/*
 * Drives the range, intensity and colour of the light on the same object, each behind its own
 * switch. start looks the light up once and update recomputes the values from the clock each frame
 * instead of adding steps, so the frame rate does not change the curve. Range and intensity use
 * the raw game time, while the colour counts from startTime.
 */
#include "game/world/LightAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cmath>

namespace game {

ENGINE_REFLECT(LightAdjuster) {
    r.field("changeRange", &LightAdjuster::changeRange);
    r.field("rangeSpeed", &LightAdjuster::rangeSpeed);
    r.field("maxRange", &LightAdjuster::maxRange);
    r.field("repeatRange", &LightAdjuster::repeatRange);
    r.field("changeIntensity", &LightAdjuster::changeIntensity);
    r.field("intensitySpeed", &LightAdjuster::intensitySpeed);
    r.field("maxIntensity", &LightAdjuster::maxIntensity);
    r.field("repeatIntensity", &LightAdjuster::repeatIntensity);
    r.field("changeColors", &LightAdjuster::changeColors);
    r.field("colorSpeed", &LightAdjuster::colorSpeed);
    r.field("startColor", &LightAdjuster::startColor);
    r.field("endColor", &LightAdjuster::endColor);
    r.field("repeatColor", &LightAdjuster::repeatColor);
    r.field("startTime", &LightAdjuster::startTime);
}

float LightAdjuster::pingPong(float t, float length) {
    // A zero length would give a zero period, and fmod by zero yields NaN.
    if (length <= 0.0f) {
        return 0.0f;
    }
    const float period = 2.0f * length;
    // fmod keeps the sign of t, so a negative phase is moved up by one period. With length 10, t =
    // 13 gives 10 - |13 - 10| = 7, and t = -3 becomes phase 17 and gives 3.
    float phase = std::fmod(t, period);
    if (phase < 0.0f) {
        phase += period;
    }
    return length - std::fabs(phase - length);
}

void LightAdjuster::start() {
    m_light = gameObject().getComponent<engine::Light>();
    if (!m_light) {
        engine::log().warn("LightAdjuster on '{}': no light on its object; nothing to animate",
                           gameObject().path());
    }
    startTime = engine::Time::time();
}

void LightAdjuster::update() {
    engine::Light* light = m_light.get();
    if (light == nullptr) {
        return;
    }
    // Game time since the game began, not since this light started: a level opened late starts
    // part-way along its curve, as the lamps were designed.
    const float t = engine::Time::time();
    if (changeRange) {
        if (repeatRange) {
            light->range = pingPong(t * rangeSpeed, maxRange);
        } else {
            light->range = t * rangeSpeed;
            if (light->range >= maxRange) {
                // The switch turns itself off at the limit; from then on this component leaves the
                // range alone.
                changeRange = false;
            }
        }
    }
    if (changeIntensity) {
        if (repeatIntensity) {
            light->intensity = pingPong(t * intensitySpeed, maxIntensity);
        } else {
            light->intensity = t * intensitySpeed;
            if (light->intensity >= maxIntensity) {
                changeIntensity = false;
            }
        }
    }
    if (changeColors) {
        const float c = (t - startTime) * colorSpeed;
        // At colorSpeed 0.5 a single blend is halfway after 1 s and complete after 2 s. In the
        // repeating form the clamp turns the sine's negative half into 0, so the light swells to
        // endColor and back, then rests on startColor for as long again.
        const float weight = engine::clamp01(repeatColor ? std::sin(c) : c);
        light->color = startColor + (endColor - startColor) * weight;
    }
}

} // namespace game
