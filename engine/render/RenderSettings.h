#pragma once
// The look of the whole world: ambient light, sky and fog. Process-wide, like the phone engine's
// render settings; a relaunch puts the defaults back.
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

/// Process-wide render settings, read by the renderer every frame. Main thread only.
class RenderSettings {
public:
    /// Colour added to every lit surface (alpha ignored). Default: a soft grey-blue.
    static Vec4 ambientLight();
    static void setAmbientLight(const Vec4& c);
    /// The sky material (Shading::Sky gradient); null paints the camera's background colour.
    static std::shared_ptr<Material> skybox();
    static void setSkybox(std::shared_ptr<Material> m);
    /// Exponential-squared fog towards fogColor; density per metre (0.01 is light haze).
    static bool fog();
    static void setFog(bool on);
    static Vec4 fogColor();
    static void setFogColor(const Vec4& c);
    static float fogDensity();
    static void setFogDensity(float d);
    /// Back to the defaults (a relaunch calls this).
    static void reset();
};

} // namespace engine
