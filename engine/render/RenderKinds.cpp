/*
 * Adds the static types of the render components to the TypeRegistry in a single call.
 */
#include "engine/render/RenderKinds.h"

#include "engine/core/Reflection.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// Each kind is listed by hand, so a new render component is added by this function only once it
// has its own line and include.
void registerRenderKinds() {
    TypeRegistry::add(Animation::staticType());
    TypeRegistry::add(Camera::staticType());
    TypeRegistry::add(Light::staticType());
    TypeRegistry::add(MeshRenderer::staticType());
    TypeRegistry::add(ParticleSystem::staticType());
    TypeRegistry::add(PostProcessVolume::staticType());
    TypeRegistry::add(TrailRenderer::staticType());
}

} // namespace engine
