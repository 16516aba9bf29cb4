// The city's billboard carries adverts: a picture of the game's own brands, one on each side of
// the board and both the right way round, which the driving scene's board shows.
#include "scenes/BillboardAdverts.h"

#include "engine/core/World.h"
#include "engine/platform/Picture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>

namespace {

using scenes::BillboardAdverts;

TEST(BillboardAdverts, EachSideOfTheBoardShowsOneWholeAdvertTheRightWayRound) {
    const engine::Vec3 size{12.0f, 5.0f, 0.5f};
    const engine::Mesh board = BillboardAdverts::board(size);
    ASSERT_TRUE(board.validate());
    EXPECT_NEAR(board.boundsMax().x - board.boundsMin().x, size.x, 1e-4f);
    std::set<int> shown;
    // Corners are read in fours, one quad at a time; writing the bound as v + 3 avoids the
    // unsigned wrap that subtracting from an empty mesh's size would give.
    for (size_t v = 0; v + 3 < board.vertices.size(); v += 4) {
        const engine::Vec3 n = board.normals[v];
        if (std::fabs(n.z) < 0.5f) {
            continue; // an edge
        }
        // The face towards +z has to carry advert 0 and the one towards -z advert 1.
        const int advert = n.z > 0.0f ? 0 : 1;
        shown.insert(advert);
        // One looking at this face looks along -n; their right is up x that way.
        const engine::Vec3 right = glm::cross(engine::Vec3(0, 1, 0), -n);
        for (size_t k = v; k < v + 4; ++k) {
            const engine::Vec3& p = board.vertices[k];
            const engine::Vec2& uv = board.uvs[k];
            // The sign test needs a board centred on x = 0. For the +z face, right works out as
            // (-1, 0, 0), so a corner at x = -6 lies on the viewer's right and needs u = 1.
            EXPECT_NEAR(uv.x, glm::dot(p, right) > 0.0f ? 1.0f : 0.0f, 1e-5f) << "left to right as seen";
            const float row = uv.y * static_cast<float>(BillboardAdverts::kHeight);
            const float top = static_cast<float>(BillboardAdverts::advertRow(advert));
            // Rows count downwards, so corners above y = 0 take the advert's first row and those
            // below take the row just past its last.
            EXPECT_NEAR(row, p.y > 0.0f ? top : top + BillboardAdverts::kAdvertRows, 1e-2f)
                << "top at the top";
        }
    }
    // Also fails if the loop skipped every quad as an edge.
    EXPECT_EQ(shown, (std::set<int>{0, 1}));
}

TEST(BillboardAdverts, EveryAdvertIsAPictureNotAPlainBoard) {
    const engine::Picture& p = *BillboardAdverts::picture();
    ASSERT_TRUE(p.valid());
    // The loops below index pixels by advertRow, so the height must match before any are read.
    ASSERT_EQ(p.height, BillboardAdverts::kHeight);
    std::vector<std::set<uint32_t>> colours(BillboardAdverts::kAdverts);
    for (int a = 0; a < BillboardAdverts::kAdverts; ++a) {
        for (int y = BillboardAdverts::advertRow(a);
             y < BillboardAdverts::advertRow(a) + BillboardAdverts::kAdvertRows; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* px = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                // Packs red, green and blue into one key, so 255, 128, 0 becomes 0xFF8000; alpha
                // is left out and cannot add a colour.
                colours[size_t(a)].insert(uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]);
            }
        }
        EXPECT_GE(colours[size_t(a)].size(), 5u) << "advert " << a << ": a name, a picture and a ground";
    }
    // Compares the sets of colours, not the layout.
    EXPECT_NE(colours[0], colours[1]) << "two different adverts";
}

TEST(BillboardAdverts, TheCitysBillboardShowsThem) {
    testing_support::GameSession g;
    ASSERT_TRUE(g.play("pref set int mode 1\nload Gameplay\nframes 2\n"));
    engine::GameObject* board = g.world().findByPath("env_game/RooftopProps/Billboard/Board");
    ASSERT_NE(board, nullptr);
    auto* r = board->getComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_FALSE(r->materials.empty());
    // Compares pointers, not pixels: the material must hold the very picture that picture()
    // returns.
    EXPECT_EQ(r->materials[0]->texture, BillboardAdverts::picture());
    // Each starts at the opposite end, so a mesh with no uvs, or with one v throughout, fails the
    // final check.
    float top = 1.0f;
    float bottom = 0.0f;
    for (const engine::Vec2& uv : r->mesh->uvs) {
        top = std::min(top, uv.y);
        bottom = std::max(bottom, uv.y);
    }
    EXPECT_LT(top, bottom) << "the board's faces reach across the picture";
}

} // namespace
