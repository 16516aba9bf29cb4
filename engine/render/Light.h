#pragma once
// Sun and lamps.
#include "engine/core/Component.h"

namespace engine {

/// Kind of light source.
enum class LightType {
    Directional, ///< a sun: parallel rays along the object's forward axis, no fall-off
    Point,       ///< a lamp at the object's position, fading to nothing at `range`
};

/// A light. Drawn while enabled on a shown object; the renderer uses the brightest directional
/// light as the sun (the one that throws shadows) and up to kMaxPointLights point lights nearest
/// the camera.
class Light : public Component {
    ENGINE_COMPONENT(Light, Component)

public:
    /// Point lights a frame uses at most (nearest the camera win).
    static constexpr int kMaxPointLights = 8;

    LightType type = LightType::Directional; ///< sun or lamp
    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};    ///< RGB 0..1 (alpha ignored)
    float intensity = 1.0f;                  ///< multiplies colour; 0 is dark
    float range = 10.0f;                     ///< Point: metres at which the light has faded out
    bool shadows = true; ///< Directional: throws shadows (when the quality level has them)
};

} // namespace engine
