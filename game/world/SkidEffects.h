#pragma once
// Tyre smoke and skid marks: while the car it sits on slides (travelling at an angle to its
// heading, or skidding on a pulled handbrake) its rear tyres smoke and leave dark marks on the road.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

#include <vector>

namespace game {

class SkidEffects : public engine::Component {
    ENGINE_COMPONENT(SkidEffects, engine::Component)
public:
    /// Degrees between the car's heading and its travel over the ground from which it slides.
    float slideAngle = 12.0f;
    /// km/h below which nothing slides (a car turning on the spot leaves no marks).
    float minSpeed = 15.0f;
    /// One smoke emitter per smoking tyre: emits while the car slides, stops when it grips again.
    std::vector<engine::Ref<engine::ParticleSystem>> smoke;
    /// One entry per marking tyre: an object whose children each carry a TrailRenderer. Each slide
    /// draws with the next child in turn, so a new mark never joins the end of the previous one and
    /// older marks keep fading where they lie.
    std::vector<engine::Ref<engine::GameObject>> marks;

    void update() override;
    /// Stops the smoke and ends the marks being drawn (those already on the road fade as usual).
    void onDisable() override;

    /// True while the car slides (see slides()).
    bool sliding() const { return m_sliding; }
    /// Whether a car with heading `forward`, ground velocity `velocity` (m/s), speed `kmh`, wheels on
    /// the ground or not and handbrake input `handbrake` (0..1) slides for these thresholds.
    static bool slides(const engine::Vec3& forward, const engine::Vec3& velocity, float kmh, bool grounded,
                       float handbrake, float slideAngle, float minSpeed);

private:
    void setSliding(bool sliding);

    bool m_sliding = false;
    int m_markIndex = -1; ///< the child of each marks entry drawing now; -1 before the first slide
};

} // namespace game
