// The city's building faces: the walls of a building are laid on the facade picture floor by
// floor, whole window cells across and up each face, the shop fronts along the bottom, and the
// picture holds lit and dark windows for every style and shop fronts unlike the floors above.
#include "scenes/FacadeAtlas.h"

#include "engine/platform/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using scenes::FacadeAtlas;

/// A picture row (or column) from a uv coordinate, and how far that lies from a whole pixel.
float pixels(float uv, int size) {
    return uv * static_cast<float>(size);
}

bool whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-2f;
}

struct Quad {
    engine::Vec3 low{1e9f}, high{-1e9f};
    engine::Vec2 uvLow{1e9f}, uvHigh{-1e9f};
    engine::Vec3 normal{0.0f};
};

/// The mesh's quads (four vertices each, in the order they were added) with their extents.
std::vector<Quad> quads(const engine::Mesh& mesh) {
    std::vector<Quad> out;
    for (size_t v = 0; v + 3 < mesh.vertices.size(); v += 4) {
        Quad q;
        q.normal = mesh.normals[v];
        for (size_t k = v; k < v + 4; ++k) {
            q.low = glm::min(q.low, mesh.vertices[k]);
            q.high = glm::max(q.high, mesh.vertices[k]);
            q.uvLow = glm::min(q.uvLow, mesh.uvs[k]);
            q.uvHigh = glm::max(q.uvHigh, mesh.uvs[k]);
        }
        out.push_back(q);
    }
    return out;
}

TEST(FacadeAtlas, ABuildingsWallsShowWholeWindowCellsOverItsShopFronts) {
    struct Case {
        const char* what;
        FacadeAtlas::Lot lot;
    };
    const Case cases[] = {
        {"a low concrete block",
         {.base = {10, 0.2f, -30}, .size = {26, 10, 31}, .style = FacadeAtlas::Concrete}},
        {"a brick block of odd floors",
         {.base = {-40, 0.2f, 5},
          .size = {33.5f, 21, 27},
          .style = FacadeAtlas::Brick,
          .litShare = 0.9f,
          .seed = 7}},
        {"a glass tower",
         {.base = {0, 0.2f, 0},
          .size = {38, 88, 40},
          .style = FacadeAtlas::Glass,
          .litShare = 0.2f,
          .seed = 99}},
        {"a rendered block",
         {.base = {100, 0.2f, 100},
          .size = {29, 47, 36},
          .style = FacadeAtlas::Render,
          .litShare = 0.5f,
          .seed = 1234}},
    };
    constexpr int W = FacadeAtlas::kWidth;
    constexpr int H = FacadeAtlas::kHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FacadeAtlas::Lot& lot = c.lot;
        const engine::Mesh mesh = FacadeAtlas::building(lot);
        ASSERT_TRUE(mesh.validate());
        EXPECT_NEAR(mesh.boundsMin().y, lot.base.y, 1e-4f);
        EXPECT_NEAR(mesh.boundsMax().y, lot.base.y + lot.size.y, 1e-4f);
        EXPECT_NEAR(mesh.boundsMax().x - mesh.boundsMin().x, lot.size.x, 1e-4f);
        EXPECT_NEAR(mesh.boundsMax().z - mesh.boundsMin().z, lot.size.z, 1e-4f);
        float wallArea = 0.0f;
        int roofs = 0;
        int groundQuads = 0;
        std::vector<float> storeys;
        for (const Quad& q : quads(mesh)) {
            if (q.normal.y > 0.5f) {
                // The roof: one texel of the style's plain patch.
                ++roofs;
                EXPECT_EQ(q.uvLow, q.uvHigh);
                const float row = pixels(q.uvLow.y, H);
                EXPECT_GT(row, FacadeAtlas::roofRow(lot.style));
                EXPECT_LT(row, FacadeAtlas::roofRow(lot.style) + FacadeAtlas::kRoofRows);
                continue;
            }
            ASSERT_NEAR(std::fabs(q.normal.y), 0.0f, 1e-5f) << "walls stand upright; no floor is laid";
            const float width = std::max(q.high.x - q.low.x, q.high.z - q.low.z);
            const float height = q.high.y - q.low.y;
            wallArea += width * height;
            // Across: a whole number of columns, starting on a column line, about a window apart.
            const float from = pixels(q.uvLow.x, W) / FacadeAtlas::kCell;
            const float columns = pixels(q.uvHigh.x - q.uvLow.x, W) / FacadeAtlas::kCell;
            EXPECT_TRUE(whole(from)) << from;
            EXPECT_TRUE(whole(columns)) << columns;
            EXPECT_GE(columns, 1.0f);
            EXPECT_NEAR(width / columns, FacadeAtlas::columnWidth(lot.style), 1.0f);
            const float top = pixels(q.uvLow.y, H);
            const float rows = pixels(q.uvHigh.y - q.uvLow.y, H);
            if (q.low.y < lot.base.y + 1e-3f) {
                // The bottom of every face: the shop fronts' strip, whole.
                ++groundQuads;
                EXPECT_NEAR(height, FacadeAtlas::kGroundFloor, 1e-4f);
                EXPECT_NEAR(top, FacadeAtlas::groundRow(lot.style), 1e-2f);
                EXPECT_NEAR(rows, FacadeAtlas::kGroundRows, 1e-2f);
                continue;
            }
            // Above it: whole floors of one of the style's window strips, from the strip's top.
            EXPECT_GE(q.low.y, lot.base.y + FacadeAtlas::kGroundFloor - 1e-3f);
            const bool fromAStrip = std::fabs(top - FacadeAtlas::upperRow(lot.style, 0)) < 1e-2f ||
                                    std::fabs(top - FacadeAtlas::upperRow(lot.style, 1)) < 1e-2f;
            EXPECT_TRUE(fromAStrip) << "row " << top;
            const float floors = rows / FacadeAtlas::kCell;
            EXPECT_TRUE(whole(floors)) << floors;
            EXPECT_GE(floors, 1.0f);
            EXPECT_LE(floors, float(FacadeAtlas::kFloorsPerStrip));
            storeys.push_back(height / std::round(floors));
        }
        EXPECT_EQ(roofs, 1);
        EXPECT_EQ(groundQuads, 4);
        EXPECT_NEAR(wallArea, 2.0f * (lot.size.x + lot.size.z) * lot.size.y, 0.5f)
            << "the walls are covered once";
        ASSERT_FALSE(storeys.empty());
        // Every floor of a building is the same height, about a storey.
        const auto [lowest, highest] = std::minmax_element(storeys.begin(), storeys.end());
        EXPECT_NEAR(*highest - *lowest, 0.0f, 1e-3f);
        EXPECT_NEAR(*lowest, FacadeAtlas::kStorey, 0.8f);
    }
}

TEST(FacadeAtlas, BuildingsDifferInWhereTheirWindowsStartAndHowManyAreLit) {
    // Two neighbours of one style with different seeds do not show the same wall.
    std::vector<float> starts;
    std::vector<float> litRows;
    for (uint32_t seed = 0; seed < 8; ++seed) {
        const engine::Mesh mesh = FacadeAtlas::building(
            {.size = {30, 60, 30}, .style = FacadeAtlas::Brick, .litShare = 0.5f, .seed = seed});
        const std::vector<Quad> all = quads(mesh);
        starts.push_back(all.front().uvLow.x);
        int lit = 0;
        for (const Quad& q : all) {
            lit += std::fabs(pixels(q.uvLow.y, FacadeAtlas::kHeight) -
                             FacadeAtlas::upperRow(FacadeAtlas::Brick, 1)) < 1e-2f;
        }
        litRows.push_back(float(lit));
    }
    std::sort(starts.begin(), starts.end());
    EXPECT_GT(std::unique(starts.begin(), starts.end()) - starts.begin(), 2);
    std::sort(litRows.begin(), litRows.end());
    EXPECT_GT(std::unique(litRows.begin(), litRows.end()) - litRows.begin(), 1);
}

/// Pixels of the picture in rows [top, top + rows) across its width.
struct Strip {
    int lit = 0;       ///< glowing: alpha below 255
    int darkGlass = 0; ///< dark blue-grey panes
    std::vector<uint8_t> bytes;
};

Strip strip(int top, int rows) {
    const engine::Picture& p = *FacadeAtlas::picture();
    Strip s;
    for (int y = top; y < top + rows; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
            s.bytes.insert(s.bytes.end(), px, px + 4);
            s.lit += px[3] < 255;
            s.darkGlass += px[3] == 255 && px[2] > px[0] + 10 && px[2] < 170;
        }
    }
    return s;
}

TEST(FacadeAtlas, ThePictureHasLitAndDarkWindowsAndShopFrontsForEveryStyle) {
    const engine::Picture& p = *FacadeAtlas::picture();
    ASSERT_TRUE(p.valid());
    ASSERT_EQ(p.width, FacadeAtlas::kWidth);
    ASSERT_EQ(p.height, FacadeAtlas::kHeight);
    ASSERT_LE(FacadeAtlas::roofRow(FacadeAtlas::StyleCount), p.height) << "every region fits";
    constexpr int strip_rows = FacadeAtlas::kFloorsPerStrip * FacadeAtlas::kCell;
    for (int style = 0; style < FacadeAtlas::StyleCount; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        const Strip fewLit = strip(FacadeAtlas::upperRow(style, 0), strip_rows);
        const Strip manyLit = strip(FacadeAtlas::upperRow(style, 1), strip_rows);
        EXPECT_GT(fewLit.lit, 0);
        EXPECT_GT(manyLit.lit, 2 * fewLit.lit) << "the busy pattern has more rooms lit";
        EXPECT_GT(fewLit.darkGlass, manyLit.darkGlass);
        EXPECT_GT(manyLit.darkGlass, 0);
        // The ground floor: every shop front has a lit window or door, and it is not a copy of the
        // windows above.
        const Strip ground = strip(FacadeAtlas::groundRow(style), FacadeAtlas::kGroundRows);
        EXPECT_NE(ground.bytes,
                  std::vector<uint8_t>(fewLit.bytes.begin(), fewLit.bytes.begin() + ground.bytes.size()));
        constexpr int unit = FacadeAtlas::kShopColumns * FacadeAtlas::kCell;
        for (int x0 = 0; x0 < p.width; x0 += unit) {
            int glowing = 0;
            for (int y = FacadeAtlas::groundRow(style) + 16;
                 y < FacadeAtlas::groundRow(style) + FacadeAtlas::kGroundRows; ++y) {
                for (int x = x0; x < x0 + unit; ++x) {
                    glowing += p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4 + 3] < 255;
                }
            }
            EXPECT_GT(glowing, 100) << "shop front at column " << x0 / FacadeAtlas::kCell;
        }
        // The roof patch is one colour, so the roof's single texel is the same wherever it falls.
        const Strip roof = strip(FacadeAtlas::roofRow(style), FacadeAtlas::kRoofRows);
        for (size_t k = 4; k < roof.bytes.size(); ++k) {
            ASSERT_EQ(roof.bytes[k], roof.bytes[k % 4]);
        }
    }
    EXPECT_EQ(FacadeAtlas::picture().get(), FacadeAtlas::picture().get()) << "made once, shared";
}

} // namespace
