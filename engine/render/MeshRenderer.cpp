/*
 * Reads and edits a renderer's material list, treating the first entry as the one to paint. Colour
 * changes go through to that Material object, while the list itself can be written out as
 * comma-separated text and rebuilt from it. Reflection reaches both through these getters and
 * setters.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REFLECT(MeshRenderer) {
    r.field("castShadows", &MeshRenderer::castShadows);
    r.property("color", &MeshRenderer::color, &MeshRenderer::setColor);
    r.property("materials", &MeshRenderer::materialNames, &MeshRenderer::setMaterialNames);
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) {
        materials.push_back(std::move(m));
    } else {
        materials.front() = std::move(m);
    }
}

Vec4 MeshRenderer::color() const {
    return materials.empty() || !materials.front() ? Vec4(0.0f) : materials.front()->color;
}

void MeshRenderer::setColor(Vec4 c) {
    // An empty list and a null first entry both count as no material, as in color(), and both must
    // be ruled out before the dereference.
    if (materials.empty() || !materials.front()) {
        log().warn("mesh renderer on '{}' has no material to paint", gameObject().path());
        return;
    }
    materials.front()->color = c;
}

std::string MeshRenderer::materialNames() const {
    std::string out;
    for (const auto& m : materials) {
        if (!out.empty()) {
            out += ',';
        }
        out += m ? m->name : std::string("null");
    }
    return out;
}

void MeshRenderer::setMaterialNames(std::string names) {
    // Gathered apart from the live list, so the early return below leaves no half-replaced
    // materials.
    std::vector<std::shared_ptr<Material>> found;
    size_t start = 0;
    // For "a, b" the pieces end at 1 and at 4 (the size), giving "a" and " b", trimmed to "b";
    // start then becomes 5 and the loop ends. Blank pieces are skipped, so empty text empties the
    // list.
    while (start <= names.size()) {
        const size_t comma = std::min(names.find(',', start), names.size());
        std::string one = names.substr(start, comma - start);
        while (!one.empty() && one.front() == ' ') {
            one.erase(one.begin());
        }
        while (!one.empty() && one.back() == ' ') {
            one.pop_back();
        }
        if (!one.empty()) {
            auto m = Material::findByName(one);
            if (!m) {
                log().warn("mesh renderer on '{}': no material called '{}'; materials unchanged",
                           gameObject().path(), one);
                return;
            }
            found.push_back(std::move(m));
        }
        start = comma + 1;
    }
    materials = std::move(found);
}

} // namespace engine
