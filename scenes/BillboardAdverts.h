#pragma once
// The adverts on the city's billboard: the game's own made-up brands, drawn in code into one
// picture (one advert a side of the board), and the board whose faces show them.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {
struct Picture;
} // namespace engine

namespace scenes {

class BillboardAdverts {
public:
    static constexpr int kWidth = 480;      ///< pixels of an advert across
    static constexpr int kAdvertRows = 200; ///< pixels of an advert down (12 x 5 m boards)
    static constexpr int kAdverts = 2;      ///< FIZZO cola on the front, TURBO OIL on the back
    static constexpr int kFrameRows = 16;   ///< the frame's plain grey, under the adverts
    static constexpr int kHeight = kAdverts * kAdvertRows + kFrameRows;

    /// Top pixel row of advert `index` (0 .. kAdverts - 1).
    static int advertRow(int index);
    /// The picture (kWidth x kHeight), made once and shared; the same pixels on every run.
    static const std::shared_ptr<engine::Picture>& picture();
    /// A board of `size` (width x, height y, thickness z) centred on the origin: advert 0 on its
    /// +z face, advert 1 on its -z face, both the right way round, the edges in the frame's grey.
    static engine::Mesh board(const engine::Vec3& size);
};

} // namespace scenes
