#pragma once
// Graphics quality levels chosen by index (0 Very Low .. 5 Ultra), as the settings screens set them.
#include <string>
#include <vector>

namespace engine {

/// What one quality level changes. The renderer reads the current level every frame, so a change
/// shows on the next drawn frame.
struct QualityLevel {
    std::string name;            ///< shown in settings ("Very Low" .. "Ultra")
    float renderScale = 1.0f;    ///< 3D view resolution relative to the window (interface stays sharp)
    bool shadows = true;         ///< the sun throws shadows
    int shadowResolution = 1024; ///< shadow map size, texels per side
    float effectDetail = 1.0f;   ///< 0..1: share of particles emitted and trail points kept
    bool postProcessing = true;  ///< the full-screen effects pass (vignette, aberration, distortion)
    int pointLights = 8;         ///< point lights used at most
    bool depthPrepass = true;    ///< depth of the opaque scene first, so each pixel is shaded once
    bool simpleShading = false;  ///< sun, ambient and lamps only: no highlights, no rim light
};

/// The process's quality level. Starts at the highest level; a relaunch keeps the level (it is a
/// device setting that the settings screens re-apply from the stored choice). Main thread only.
class QualitySettings {
public:
    /// Number of levels (6).
    static int levelCount();
    /// Level names, "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
    static std::vector<std::string> names();
    /// Index of the current level.
    static int qualityLevel();
    /// Switches to level `index` at once (all its changes apply from the next frame).
    /// `applyExpensiveChanges` is accepted for the callers that pass it; every change is applied.
    /// An index outside 0..5 logs a line and keeps the current level.
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);
    /// The settings of the current level, and of level `index` (clamped).
    static const QualityLevel& current();
    static const QualityLevel& level(int index);
    /// Counts level changes, so a renderer can rebuild what depends on them (shadow maps).
    static unsigned changeCount();
};

} // namespace engine
