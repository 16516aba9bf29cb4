/*
 * Chooses which volume applies to a world and exposes single effect values of its profile as plain
 * float properties. Each getter and setter names an optional slot by member pointer and passes a
 * small lambda to read() or write(), which handle a missing profile or effect in one place. Values
 * live in the profile, not in the volume, so a setter changes them for every volume sharing that
 * profile.
 */
#include "engine/render/PostProcessVolume.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REFLECT(PostProcessVolume) {
    r.field("isGlobal", &PostProcessVolume::isGlobal);
    r.field("weight", &PostProcessVolume::weight);
    r.field("priority", &PostProcessVolume::priority);
    r.property("chromaticAberration", &PostProcessVolume::chromaticAberration,
               &PostProcessVolume::setChromaticAberration);
    r.property("ambientOcclusion", &PostProcessVolume::ambientOcclusion,
               &PostProcessVolume::setAmbientOcclusion);
    r.property("vignette", &PostProcessVolume::vignette, &PostProcessVolume::setVignette);
    r.property("lensDistortion", &PostProcessVolume::lensDistortion, &PostProcessVolume::setLensDistortion);
    r.property("focalLength", &PostProcessVolume::focalLength, &PostProcessVolume::setFocalLength);
}

void PostProcessVolume::awake() {
    if (!profile) {
        // The new profile has no effects in it, so the getters still give 0 and the setters still
        // warn until effects are added.
        profile = std::make_shared<PostProcessProfile>();
    }
}

PostProcessVolume* PostProcessVolume::active(const World& world) {
    PostProcessVolume* best = nullptr;
    for (PostProcessVolume* v : world.findObjectsOfType<PostProcessVolume>()) {
        // The strict comparison keeps the first volume found on a tie: priorities 1, 3, 3 select
        // the second. A volume without a profile is passed over, even at the highest priority.
        if (v->isActiveAndEnabled() && v->isGlobal && v->profile && (!best || v->priority > best->priority)) {
            best = v;
        }
    }
    return best;
}

namespace {

// The profile pointer is tested before the slot is touched. A result of 0 can mean either an
// absent effect or a stored 0, and the volume's weight is not applied.
template <class Effect, class Get>
float read(const std::shared_ptr<PostProcessProfile>& p, std::optional<Effect> PostProcessProfile::*slot,
           Get get) {
    return p && ((*p).*slot) ? get(*((*p).*slot)) : 0.0f;
}

// Takes the volume as const yet can change the effect, because a const shared_ptr still gives
// access to a mutable profile. The value is stored as given, with no clamping to the effect's
// range; `what` serves only the log message.
template <class Effect, class Set>
void write(const PostProcessVolume& v, std::optional<Effect> PostProcessProfile::*slot, const char* what,
           Set set) {
    if (!v.profile || !((*v.profile).*slot)) {
        log().warn("post-processing on '{}' has no {} effect; nothing changed", v.gameObject().path(), what);
        return;
    }
    set(*((*v.profile).*slot));
}

} // namespace

float PostProcessVolume::chromaticAberration() const {
    return read(profile, &PostProcessProfile::chromaticAberration,
                [](const ChromaticAberration& e) { return e.intensity; });
}
void PostProcessVolume::setChromaticAberration(float v) {
    write(*this, &PostProcessProfile::chromaticAberration, "chromatic aberration",
          [v](ChromaticAberration& e) { e.intensity = v; });
}
float PostProcessVolume::ambientOcclusion() const {
    return read(profile, &PostProcessProfile::ambientOcclusion,
                [](const AmbientOcclusion& e) { return e.intensity; });
}
void PostProcessVolume::setAmbientOcclusion(float v) {
    write(*this, &PostProcessProfile::ambientOcclusion, "ambient occlusion",
          [v](AmbientOcclusion& e) { e.intensity = v; });
}
float PostProcessVolume::vignette() const {
    return read(profile, &PostProcessProfile::vignette, [](const Vignette& e) { return e.intensity; });
}
void PostProcessVolume::setVignette(float v) {
    write(*this, &PostProcessProfile::vignette, "vignette", [v](Vignette& e) { e.intensity = v; });
}
float PostProcessVolume::lensDistortion() const {
    return read(profile, &PostProcessProfile::lensDistortion,
                [](const LensDistortion& e) { return e.intensity; });
}
void PostProcessVolume::setLensDistortion(float v) {
    write(*this, &PostProcessProfile::lensDistortion, "lens distortion",
          [v](LensDistortion& e) { e.intensity = v; });
}
// Focal length belongs to the depth of field effect, so it reads 0 without that effect and 50 from
// a default one.
float PostProcessVolume::focalLength() const {
    return read(profile, &PostProcessProfile::depthOfField,
                [](const DepthOfField& e) { return e.focalLength; });
}
void PostProcessVolume::setFocalLength(float v) {
    write(*this, &PostProcessProfile::depthOfField, "depth of field",
          [v](DepthOfField& e) { e.focalLength = v; });
}

} // namespace engine
