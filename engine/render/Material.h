#pragma once
// How a surface is coloured. Materials are shared assets: painting one repaints every object that
// uses it, for the whole process (the garage relies on this).
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture;

/// How the renderer shades a material.
enum class Shading {
    Lit,         ///< lights, ambient, fog and shadows
    Unlit,       ///< flat colour plus emission, fogged (lamps, markers)
    Transparent, ///< lit, blended by the colour's alpha, drawn after opaque surfaces
    Sky,         ///< a sky: vertical gradient (skyTopColor, skyHorizonColor, skyGroundColor)
};

/// A shared surface description. Create with Material::create and hand the std::shared_ptr to
/// renderers; change fields at any time from the main thread, the next drawn frame shows them.
class Material {
public:
    /// A new material called `name` with main colour `color`, known to findByName while alive.
    static std::shared_ptr<Material> create(std::string name, const Vec4& color = Vec4(1.0f),
                                            Shading shading = Shading::Lit);
    /// A sky material with the three gradient colours.
    static std::shared_ptr<Material> createSky(std::string name, const Vec4& top, const Vec4& horizon,
                                               const Vec4& ground);
    /// The live material called `name` (the first made when several share it), or null.
    static std::shared_ptr<Material> findByName(std::string_view name);

    /// A white lit material; prefer create(), which also makes it findable by name.
    Material() = default;
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    std::string name;                        ///< for scripts and logs; several may share one
    Shading shading = Shading::Lit;          ///< how it is drawn
    Vec4 color{1.0f};                        ///< main colour (linear 0..1; alpha used by Transparent)
    Vec4 emissionColor{0.0f};                ///< added after lighting (rgb), e.g. brake lights, nitrous flame
    float smoothness = 0.3f;                 ///< 0 matte .. 1 glossy: size and strength of the highlight
    float gridSpacing = 0.0f;                ///< metres between world-space grid lines; 0 draws none (ground)
    Vec4 gridColor{0.0f, 0.0f, 0.0f, 0.25f}; ///< line colour; alpha = how strongly lines show
    /// Laid on the surface at the mesh's uvs (repeating past 1), multiplying `color`; where its
    /// alpha is below 1 a lit surface also glows in the picture's colour by 1 - alpha (windows
    /// lit from inside). Null: plain colour.
    std::shared_ptr<Picture> texture;
    Vec4 skyTopColor{0.25f, 0.45f, 0.80f, 1.0f};     ///< Sky: straight up
    Vec4 skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f}; ///< Sky: at the horizon
    Vec4 skyGroundColor{0.35f, 0.33f, 0.30f, 1.0f};  ///< Sky: below the horizon

    /// Unique id of this material for the life of the process.
    uint64_t id() const { return m_id; }

private:
    static uint64_t nextId();
    uint64_t m_id = nextId();
};

} // namespace engine
