#pragma once
// Screen effects over the camera's picture: vignette, chromatic aberration and lens distortion are
// drawn by a full-screen pass; ambient occlusion and depth of field are held (see the profile).
#include "engine/core/Component.h"
#include "engine/render/PostProcessProfile.h"

#include <memory>

namespace engine {

class World;

/// A global post-processing volume. The renderer uses the enabled volume on a shown object with
/// the highest priority, with its intensities scaled by `weight`.
class PostProcessVolume : public Component {
    ENGINE_COMPONENT(PostProcessVolume, Component)

public:
    /// The profile; shared, so two volumes holding it change together. Never null after awake
    /// (a volume built without one gets an empty profile).
    std::shared_ptr<PostProcessProfile> profile;
    bool isGlobal = true;  ///< only global volumes are used (no local blending yet)
    float weight = 1.0f;   ///< 0..1, multiplies every intensity
    float priority = 0.0f; ///< higher wins when several are enabled

    void awake() override;

    /// The volume the renderer uses this frame, or null.
    static PostProcessVolume* active(const World& world);

    // Effect intensities seen as fields by the scene dump and scripts: 0 when the effect is absent;
    // setting an absent effect logs a line and changes nothing.
    float chromaticAberration() const;
    void setChromaticAberration(float v);
    float ambientOcclusion() const;
    void setAmbientOcclusion(float v);
    float vignette() const;
    void setVignette(float v);
    float lensDistortion() const;
    void setLensDistortion(float v);
    float focalLength() const;
    void setFocalLength(float v);
};

} // namespace engine
