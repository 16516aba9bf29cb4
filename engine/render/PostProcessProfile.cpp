/*
 * Builds a profile with each optional effect engaged at its struct's defaults, so volume setters
 * find every slot filled.
 */
#include "engine/render/PostProcessProfile.h"

namespace engine {

std::shared_ptr<PostProcessProfile> PostProcessProfile::withAllEffects() {
    auto p = std::make_shared<PostProcessProfile>();
    p->chromaticAberration.emplace();
    p->ambientOcclusion.emplace();
    p->vignette.emplace();
    p->lensDistortion.emplace();
    p->depthOfField.emplace();
    return p;
}

} // namespace engine
