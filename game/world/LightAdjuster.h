#pragma once
// Animates the light on its object: range and intensity grow with game time (once, or as a
// triangle wave) and the colour blends between two colours (once, or along a sine).
#include "engine/core/Component.h"
#include "engine/render/Light.h"

namespace game {

class LightAdjuster : public engine::Component {
    ENGINE_COMPONENT(LightAdjuster, engine::Component)

    bool changeRange = false;
    float rangeSpeed = 1.0f; ///< range units per second
    float maxRange = 10.0f;
    bool repeatRange = false; ///< triangle wave 0..maxRange instead of growing once
    bool changeIntensity = false;
    float intensitySpeed = 1.0f;
    float maxIntensity = 10.0f;
    bool repeatIntensity = false;
    bool changeColors = false;
    float colorSpeed = 1.0f; ///< blend weight per second
    engine::Vec4 startColor{1.0f};
    engine::Vec4 endColor{1.0f};
    bool repeatColor = false; ///< blend by a sine instead of once
    float startTime = 0.0f;   ///< game time when it started, seconds

    void start() override;
    void update() override;

    /// Triangle wave: rises from 0 to `length` and falls back over each 2 × length of `t`.
    static float pingPong(float t, float length);

private:
    engine::Ref<engine::Light> m_light;
};

} // namespace game
