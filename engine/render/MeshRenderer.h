#pragma once
// Draws a mesh at its object's pose with one material per sub-mesh.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Puts a shared mesh on screen. Drawn while enabled on a shown object; sub-mesh i uses
/// materials[i] (the last material when there are fewer materials than sub-meshes; nothing
/// when there are none). Headless this is plain data and costs nothing.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer, Component)

public:
    /// An empty renderer (no mesh: draws nothing).
    MeshRenderer() = default;
    /// A renderer of `m` with `mat` in every slot.
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
        materials.push_back(std::move(mat));
    }

    std::shared_ptr<Mesh> mesh; ///< shared geometry; null draws nothing
    /// Shared materials: changing one changes every renderer that holds it.
    std::vector<std::shared_ptr<Material>> materials;
    /// Throws a shadow from the main directional light when shadows are on.
    bool castShadows = true;

    /// The first material (the one the garage paints), or null.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    std::shared_ptr<Material> sharedMaterial() const {
        return materials.empty() ? nullptr : materials.front();
    }
    /// Replaces the first material (adds it when there is none).
    void setMaterial(std::shared_ptr<Material> m);

    /// Main colour of the first material ((0,0,0,0) without one); setting it paints the shared
    /// material, so every object using it changes.
    Vec4 color() const;
    void setColor(Vec4 c);
    /// Names of the materials, comma separated; setting it looks each name up among live
    /// materials (an unknown name is logged and leaves the list unchanged).
    std::string materialNames() const;
    void setMaterialNames(std::string names);
};

} // namespace engine
