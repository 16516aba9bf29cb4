#pragma once
// The screen effects a post-processing volume carries. Each effect is optional: game code changes
// an effect only when the profile has it.
#include <memory>
#include <optional>

namespace engine {

/// Colour fringes towards the screen edges. intensity 0..1.
struct ChromaticAberration {
    float intensity = 0.0f; ///< 0 none .. 1 strong
};
/// Darkening of creases; held for the settings screens and approximated as a darker ambient.
struct AmbientOcclusion {
    float intensity = 0.0f; ///< 0..4
};
/// Darkened screen corners. intensity 0..1, smoothness 0.01..1.
struct Vignette {
    float intensity = 0.0f;  ///< 0 none .. 1 black corners
    float smoothness = 0.4f; ///< how gradual the darkening is
};
/// Barrel (positive) or pincushion (negative) bend of the picture. intensity -100..100.
struct LensDistortion {
    float intensity = 0.0f; ///< -100..100
    float scale = 1.0f;     ///< zoom applied after the bend, 0.01..5
};
/// Blur away from the focus distance; held, not drawn.
struct DepthOfField {
    float focusDistance = 10.0f; ///< metres
    float aperture = 5.6f;       ///< f-number
    float focalLength = 50.0f;   ///< millimetres
};

/// A set of effect settings shared by the volumes that use it (std::shared_ptr, like materials).
struct PostProcessProfile {
    /// Each effect is present or not; game code changes only the present ones.
    std::optional<ChromaticAberration> chromaticAberration;
    std::optional<AmbientOcclusion> ambientOcclusion;
    std::optional<Vignette> vignette;
    std::optional<LensDistortion> lensDistortion;
    std::optional<DepthOfField> depthOfField;

    /// A profile with every effect present at its neutral value.
    static std::shared_ptr<PostProcessProfile> withAllEffects();
};

} // namespace engine
