/*
 * Blends each handling value linearly between its simulation end and its fun end, by how far the
 * clamped level lies from 0 to 4.
 */
#include "engine/vehicle/HandlingPreset.h"

#include <algorithm>

namespace engine {

HandlingPreset HandlingPreset::forLevel(int level) {
    const float t = static_cast<float>(std::clamp(level, 0, 4)) / 4.0f;
    auto mix = [t](float simulation, float fun) { return simulation + (fun - simulation) * t; };
    HandlingPreset p;
    p.frontGrip = mix(1.1f, 1.6f);
    p.rearGrip = mix(1.1f, 1.7f);
    // Falls as the level rises: level 2 gives t = 0.5 and so 0.575.
    p.handbrakeGrip = mix(0.6f, 0.55f);
    p.maxSteerAngle = mix(35.0f, 40.0f);
    p.highSpeedSteerAngle = mix(8.0f, 13.0f);
    p.steerSpeed = mix(150.0f, 300.0f);
    p.rollInfluence = mix(0.3f, 0.05f);
    p.yawAssist = mix(0.0f, 6.0f);
    p.tractionControl = mix(0.0f, 0.7f);
    p.downforce = mix(0.3f, 2.5f);
    p.airLeveling = mix(0.0f, 3.0f);
    return p;
}

} // namespace engine
