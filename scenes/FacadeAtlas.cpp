/*
 * Paints the shared facade picture pixel by pixel and builds box buildings whose uvs point into
 * it. makePicture lays out the strips with Painter, windowCell and groundFloor, and building finds
 * the same strips again through upperRow, groundRow and roofRow, so picture and mesh agree only as
 * long as both take their rows from those three. Chance choices come from noise, a pure function
 * of its arguments, which keeps picture and buildings repeatable. The first call of picture paints
 * it; later calls hand out the same object.
 */
#include "scenes/FacadeAtlas.h"

#include "engine/platform/Picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scenes {

using engine::Vec3;

namespace {

/// A repeatable number in [0, 1) for (a, b, c): the picture and the city look the same every run.
float noise(uint32_t a, uint32_t b, uint32_t c) {
    // Unsigned arithmetic wraps by definition, so the hash is the same everywhere. The remainder
    // is at most 9999, so the result tops out at 0.9999 and never reaches 1; callers rely on that
    // when they scale it to an index.
    uint32_t h = a * 73856093u ^ b * 19349663u ^ c * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 10000u) / 10000.0f;
}

struct Colour {
    float r, g, b;
    Colour operator*(float k) const { return {r * k, g * k, b * k}; }
};

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

/// Per style: the wall, the window frames, the roof.
constexpr std::array<Colour, FacadeAtlas::StyleCount> kWall{
    {{0.72f, 0.69f, 0.63f}, {0.62f, 0.33f, 0.26f}, {0.22f, 0.30f, 0.38f}, {0.86f, 0.84f, 0.80f}}};
constexpr std::array<Colour, FacadeAtlas::StyleCount> kFrame{
    {{0.48f, 0.47f, 0.45f}, {0.90f, 0.88f, 0.84f}, {0.12f, 0.14f, 0.17f}, {0.30f, 0.42f, 0.36f}}};
constexpr std::array<Colour, FacadeAtlas::StyleCount> kRoof{
    {{0.62f, 0.60f, 0.56f}, {0.54f, 0.34f, 0.28f}, {0.32f, 0.40f, 0.48f}, {0.80f, 0.78f, 0.74f}}};
/// What share of a pattern's windows are lit, by variant.
constexpr std::array<float, FacadeAtlas::kVariants> kLit{0.12f, 0.45f};
/// Shop signs and awnings.
constexpr std::array<Colour, 6> kShopColours{{{0.80f, 0.16f, 0.14f},
                                              {0.12f, 0.52f, 0.26f},
                                              {0.14f, 0.32f, 0.70f},
                                              {0.92f, 0.55f, 0.10f},
                                              {0.10f, 0.58f, 0.60f},
                                              {0.52f, 0.20f, 0.58f}}};

class Painter {
public:
    explicit Painter(engine::Picture& p) : m_p(p) {}
    /// Fills x in [x0, x1), y in [y0, y1) with `c`; `glow` 0..1 is how much it lights itself.
    void fill(int x0, int y0, int x1, int y1, Colour c, float glow = 0.0f) {
        for (int y = std::max(0, y0); y < std::min(m_p.height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(m_p.width, x1); ++x) {
                put(x, y, c, glow);
            }
        }
    }
    // Has no bounds check, unlike fill: wall and glass call it directly, so their rectangles must
    // lie inside the picture.
    void put(int x, int y, Colour c, float glow = 0.0f) {
        uint8_t* px =
            &m_p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(m_p.width) + static_cast<size_t>(x)) * 4];
        px[0] = byte(c.r);
        px[1] = byte(c.g);
        px[2] = byte(c.b);
        // Glow is stored inverted in alpha: 0 gives 255, a lit pane's 0.45 gives 0.55 * 255,
        // rounded to 140.
        px[3] = byte(1.0f - glow);
    }

private:
    static uint8_t byte(float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    engine::Picture& m_p;
};

/// The wall of `style` over x in [x0, x1), y in [y0, y1): brick courses, concrete panels, plain render.
void wall(Painter& paint, int style, int x0, int y0, int x1, int y1) {
    const Colour base = kWall[size_t(style)];
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float shade = 0.96f + 0.08f * noise(uint32_t(x), uint32_t(y), 11u);
            if (style == FacadeAtlas::Brick) {
                // Courses are 4 rows high with the mortar in the last. Joints come every 8 pixels
                // and shift by 4 on odd courses: rows 0 to 3 have them at x = 0, 8, 16, rows 4 to
                // 7 at 4, 12, 20. A 32-pixel cell holds whole repeats both ways, so the bond runs
                // on across cells.
                const bool bed = y % 4 == 3;
                const bool joint = (x + ((y / 4) % 2) * 4) % 8 == 0;
                shade = bed || joint ? 1.25f
                                     : shade * (0.92f + 0.1f * noise(uint32_t(x / 8), uint32_t(y / 4), 5u));
            } else if (style == FacadeAtlas::Concrete && (x % FacadeAtlas::kCell == 0 || y % 16 == 15)) {
                shade = 0.86f; // panel joints
            }
            paint.put(x, y, base * shade);
        }
    }
}

/// A window's glass over x in [x0, x1), y in [y0, y1), lit from inside or dark with the sky in it.
void glass(Painter& paint, int x0, int y0, int x1, int y1, bool lit, float pick) {
    const Colour warm{1.0f, 0.84f, 0.52f};
    const Colour cool{0.86f, 0.93f, 1.0f};
    // pick decides tint and blind together: below 0.6 warm, below 0.85 cool, from there on amber.
    // Since a blind needs more than 0.7, warm rooms never have one. On a 16-row pane the blind
    // covers 16 * 2 / 5 = 6 rows.
    const Colour litColour = pick < 0.6f ? warm : (pick < 0.85f ? cool : Colour{1.0f, 0.70f, 0.42f});
    // A few lit rooms have a blind half down.
    const int blind = lit && pick > 0.7f ? y0 + (y1 - y0) * 2 / 5 : y0;
    for (int y = y0; y < y1; ++y) {
        const float t = static_cast<float>(y - y0) / static_cast<float>(std::max(1, y1 - y0 - 1));
        for (int x = x0; x < x1; ++x) {
            if (lit) {
                if (y < blind) {
                    paint.put(x, y, {0.82f, 0.76f, 0.62f}, 0.2f);
                } else {
                    paint.put(x, y, litColour * (1.0f - 0.15f * t), 0.45f);
                }
                continue;
            }
            Colour c = mix({0.36f, 0.46f, 0.58f}, {0.13f, 0.18f, 0.25f}, t);
            // The sky's streak across the pane.
            const int streak = (x - x0) + (y - y0);
            if (streak > 8 && streak < 13) {
                c = mix(c, {0.62f, 0.72f, 0.82f}, 0.5f);
            }
            paint.put(x, y, c);
        }
    }
}

/// One window cell of `style` whose top-left pixel is (x0, y0).
void windowCell(Painter& paint, int style, int x0, int y0, bool lit, float pick) {
    constexpr int c = FacadeAtlas::kCell;
    // The wall goes down first and everything after it overpaints, so the order of the fills
    // inside a case matters: glazing bars come after the glass they cross.
    wall(paint, style, x0, y0, x0 + c, y0 + c);
    const Colour frame = kFrame[size_t(style)];
    switch (style) {
    case FacadeAtlas::Glass:
        // Curtain wall: panes from mullion to mullion, a dark spandrel under each floor.
        paint.fill(x0, y0, x0 + c, y0 + c, frame);
        // The one-pixel border left on each side makes a two-pixel mullion with the next cell.
        // Rows 1 to 22 are glass, 23 stays frame and 24 to 30 are the spandrel.
        glass(paint, x0 + 1, y0 + 1, x0 + c - 1, y0 + 23, lit, pick);
        paint.fill(x0 + 1, y0 + 24, x0 + c - 1, y0 + c - 1, {0.17f, 0.22f, 0.28f});
        break;
    case FacadeAtlas::Brick:
        paint.fill(x0 + 7, y0 + 5, x0 + 25, y0 + 7, kWall[size_t(style)] * 0.7f); // lintel
        paint.fill(x0 + 8, y0 + 7, x0 + 24, y0 + 27, frame);
        glass(paint, x0 + 10, y0 + 9, x0 + 22, y0 + 25, lit, pick);
        // fill's default glow of 0 also puts alpha back to 255, so the bar stays dark in front of
        // a lit room.
        paint.fill(x0 + 15, y0 + 9, x0 + 17, y0 + 25, frame);                 // glazing bar
        paint.fill(x0 + 7, y0 + 27, x0 + 25, y0 + 29, {0.85f, 0.83f, 0.78f}); // sill
        break;
    case FacadeAtlas::Render:
        paint.fill(x0 + 3, y0 + 6, x0 + 7, y0 + 25, frame); // shutters
        paint.fill(x0 + 25, y0 + 6, x0 + 29, y0 + 25, frame);
        paint.fill(x0 + 7, y0 + 6, x0 + 25, y0 + 25, {0.95f, 0.94f, 0.92f});
        glass(paint, x0 + 8, y0 + 7, x0 + 24, y0 + 24, lit, pick);
        paint.fill(x0 + 6, y0 + 25, x0 + 26, y0 + 27, {0.70f, 0.68f, 0.64f});
        break;
    default:
        paint.fill(x0 + 5, y0 + 6, x0 + 27, y0 + 26, frame);
        glass(paint, x0 + 6, y0 + 7, x0 + 26, y0 + 25, lit, pick);
        paint.fill(x0 + 15, y0 + 7, x0 + 17, y0 + 25, frame);
        paint.fill(x0 + 4, y0 + 26, x0 + 28, y0 + 28, kWall[size_t(style)] * 1.12f);
        break;
    }
}

/// The ground floor of `style` from pixel row `y0`: a shop front (sign, display window, door) or
/// a lobby entrance every kShopColumns columns.
void groundFloor(Painter& paint, int style, int y0) {
    constexpr int unit = FacadeAtlas::kShopColumns * FacadeAtlas::kCell;
    constexpr int rows = FacadeAtlas::kGroundRows;
    wall(paint, style == FacadeAtlas::Glass ? FacadeAtlas::Concrete : style, 0, y0, FacadeAtlas::kWidth,
         y0 + rows);
    const Colour dark{0.20f, 0.20f, 0.22f};
    paint.fill(0, y0, FacadeAtlas::kWidth, y0 + 3, kWall[size_t(style)] * 0.75f); // cornice
    paint.fill(0, y0 + rows - 4, FacadeAtlas::kWidth, y0 + rows, dark);           // plinth
    // The 512 pixels hold eight fronts of 64. kind settles what each is: under 0.25 a lobby, up to
    // 0.65 a shop with a name board, above that one with an awning.
    for (int k = 0; k < FacadeAtlas::kWidth / unit; ++k) {
        const int x0 = k * unit;
        const float kind = noise(uint32_t(k), uint32_t(style), 31u);
        const Colour sign = kShopColours[size_t(noise(uint32_t(k), uint32_t(style), 37u) * 6.0f) % 6];
        if (kind < 0.25f) {
            // A lobby: a lit glass double door under a canopy.
            paint.fill(x0 + 16, y0 + 8, x0 + 48, y0 + 12, dark);
            paint.fill(x0 + 19, y0 + 14, x0 + 45, y0 + rows - 4, dark);
            glass(paint, x0 + 21, y0 + 16, x0 + 31, y0 + rows - 4, true, 0.7f);
            glass(paint, x0 + 33, y0 + 16, x0 + 43, y0 + rows - 4, true, 0.7f);
            continue;
        }
        // The sign board, striped as an awning for some shops.
        const bool awning = kind > 0.65f;
        for (int y = y0 + 4; y < y0 + 15; ++y) {
            for (int x = x0 + 2; x < x0 + unit - 2; ++x) {
                const bool stripe = awning && ((x - x0) / 5) % 2 == 1;
                paint.put(x, y,
                          stripe ? Colour{0.95f, 0.94f, 0.90f}
                                 : sign * (awning && y > y0 + 12 ? 0.75f : 1.0f));
            }
        }
        if (!awning) {
            // The shop's name, as light strokes on the board.
            for (int x = x0 + 10; x < x0 + unit - 10; x += 4) {
                paint.fill(x, y0 + 7, x + 3, y0 + 12, {0.98f, 0.96f, 0.88f}, 0.3f);
            }
        }
        // Display window and door; the door on the left or the right.
        const bool doorLeft = noise(uint32_t(k), uint32_t(style), 41u) < 0.5f;
        // A left door takes pixels 4 to 17 and the window's glass 21 to 58; a right door takes 46
        // to 59 and the glass 5 to 42. Both layouts fit inside the dark front, 3 to 60.
        const int door = doorLeft ? x0 + 4 : x0 + unit - 18;
        const int shop0 = doorLeft ? x0 + 20 : x0 + 4;
        paint.fill(x0 + 3, y0 + 16, x0 + unit - 3, y0 + rows - 4, dark);
        // kind is at least 0.25 here, so pick runs from 0.3 to just under 0.6: shop windows are
        // all warm and have no blind.
        glass(paint, shop0 + 1, y0 + 17, shop0 + 39, y0 + rows - 10, true, 0.2f + 0.4f * kind);
        // Goods on the shelves inside.
        for (int x = shop0 + 4; x < shop0 + 36; x += 7) {
            const int h = 4 + int(noise(uint32_t(x), uint32_t(k), 43u) * 8.0f);
            paint.fill(x, y0 + rows - 10 - h, x + 4, y0 + rows - 10, sign * 0.6f, 0.25f);
        }
        paint.fill(door, y0 + 18, door + 14, y0 + rows - 4, {0.10f, 0.11f, 0.13f});
        glass(paint, door + 2, y0 + 20, door + 12, y0 + rows - 8,
              noise(uint32_t(k), uint32_t(style), 47u) < 0.5f, 0.1f);
    }
}

engine::Picture makePicture() {
    engine::Picture p;
    p.name = "Facades";
    p.width = FacadeAtlas::kWidth;
    p.height = FacadeAtlas::kHeight;
    p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, 255);
    Painter paint(p);
    paint.fill(0, 0, p.width, p.height, kRoof[FacadeAtlas::Render]);
    for (int style = 0; style < FacadeAtlas::StyleCount; ++style) {
        for (int variant = 0; variant < FacadeAtlas::kVariants; ++variant) {
            const int top = FacadeAtlas::upperRow(style, variant);
            for (int floor = 0; floor < FacadeAtlas::kFloorsPerStrip; ++floor) {
                for (int column = 0; column < FacadeAtlas::kColumns; ++column) {
                    // A number of its own for each cell: the strip (0 to 7) times 64, the floor
                    // times 16, the column below 16. More than 16 columns or 4 floors would make
                    // cells share a number and so a pattern. The different constants in the two
                    // noise calls keep light and tint independent.
                    const uint32_t id =
                        uint32_t((style * FacadeAtlas::kVariants + variant) * 64 + floor * 16 + column);
                    const bool lit = noise(id, 3u, 17u) < kLit[size_t(variant)];
                    windowCell(paint, style, column * FacadeAtlas::kCell, top + floor * FacadeAtlas::kCell,
                               lit, noise(id, 5u, 19u));
                }
            }
        }
        groundFloor(paint, style, FacadeAtlas::groundRow(style));
        const int roof = FacadeAtlas::roofRow(style);
        paint.fill(0, roof, p.width, roof + FacadeAtlas::kRoofRows, kRoof[size_t(style)]);
    }
    p.markChanged();
    return p;
}

} // namespace

// Both variants of a style lie together: Brick in variant 1 is strip 3, at row 3 * 2 * 32 = 192.
int FacadeAtlas::upperRow(int style, int variant) {
    return (style * kVariants + variant) * kFloorsPerStrip * kCell;
}

// Starts below all eight upper strips, at row 512, so Brick's is 576. Passing StyleCount gives the
// row after the last strip, 768, which roofRow builds on.
int FacadeAtlas::groundRow(int style) {
    return StyleCount * kVariants * kFloorsPerStrip * kCell + style * kGroundRows;
}

int FacadeAtlas::roofRow(int style) {
    return groundRow(StyleCount) + style * kRoofRows;
}

float FacadeAtlas::columnWidth(int style) {
    return style == Glass ? 2.6f : 3.2f;
}

const std::shared_ptr<engine::Picture>& FacadeAtlas::picture() {
    static const std::shared_ptr<engine::Picture> shared = std::make_shared<engine::Picture>(makePicture());
    return shared;
}

engine::Mesh FacadeAtlas::building(const Lot& lot) {
    engine::Mesh mesh;
    mesh.name = "Building";
    const int style = std::clamp(lot.style, 0, StyleCount - 1);
    const float w = lot.size.x;
    const float h = lot.size.y;
    const float d = lot.size.z;
    const Vec3 b = lot.base;
    const float upper = std::max(0.0f, h - kGroundFloor);
    // The height is shared out over whole floors: 25 m leaves 20.5 m above the shops, and 20.5 /
    // 3.4 rounds to 6 floors of about 3.42 m. Up to 4.5 m upper is 0, and the one floor kept by
    // the max has no height.
    const int floors = std::max(1, static_cast<int>(std::lround(upper / kStorey)));
    const float storey = upper / static_cast<float>(floors);
    const float H = static_cast<float>(kHeight);
    const float perColumn = 1.0f / static_cast<float>(kColumns);

    // Each face: its left corner seen from outside, the way along it, its width, its normal.
    struct Face {
        Vec3 corner;
        Vec3 along;
        float width;
        Vec3 normal;
    };
    const Face faces[4] = {
        {b + Vec3(-0.5f * w, 0.0f, 0.5f * d), Vec3(1, 0, 0), w, Vec3(0, 0, 1)},
        {b + Vec3(0.5f * w, 0.0f, 0.5f * d), Vec3(0, 0, -1), d, Vec3(1, 0, 0)},
        {b + Vec3(0.5f * w, 0.0f, -0.5f * d), Vec3(-1, 0, 0), w, Vec3(0, 0, -1)},
        {b + Vec3(-0.5f * w, 0.0f, -0.5f * d), Vec3(0, 0, 1), d, Vec3(-1, 0, 0)},
    };
    // Relies on addQuad having appended the quad's four uvs in corner order, bottom left, bottom
    // right, top right, top left, and overwrites them. Rows count down the picture, so the lower
    // corners take the larger v.
    auto quad = [&](const Face& f, float y0, float y1, float u0, float u1, float vTop, float vBottom) {
        const Vec3 up(0.0f, 1.0f, 0.0f);
        const Vec3 a = f.corner + up * y0;
        const Vec3 e = f.corner + f.along * f.width + up * y0;
        mesh.addQuad(a, e, e + up * (y1 - y0), a + up * (y1 - y0), f.normal);
        const size_t at = mesh.uvs.size() - 4;
        mesh.uvs[at + 0] = {u0, vBottom};
        mesh.uvs[at + 1] = {u1, vBottom};
        mesh.uvs[at + 2] = {u1, vTop};
        mesh.uvs[at + 3] = {u0, vTop};
    };
    for (int k = 0; k < 4; ++k) {
        const Face& f = faces[k];
        // Whole columns, stretched to fit: a 20 m concrete face takes 20 / 3.2, rounded to 6
        // columns of 3.33 m.
        const int columns = std::max(1, static_cast<int>(std::lround(f.width / columnWidth(style))));
        // A random start on a column line. u1 can pass 1, as when 6 columns from column 14 end at
        // 1.25, so the picture has to repeat along u.
        const float u0 = std::floor(noise(lot.seed, uint32_t(k), 61u) * kColumns) * perColumn;
        const float u1 = u0 + static_cast<float>(columns) * perColumn;
        const float ground = static_cast<float>(groundRow(style));
        quad(f, 0.0f, std::min(h, kGroundFloor), u0, u1, ground / H, (ground + kGroundRows) / H);
        for (int floor = 0; floor < floors; floor += kFloorsPerStrip) {
            // Five floors make two pairs and a single one, which shows just the upper half of its
            // strip. The draw below depends on seed and floor, not on the face, so a pair's
            // pattern choice holds all round the building.
            const int count = std::min(kFloorsPerStrip, floors - floor);
            // Floor pairs take the mostly-lit pattern by the building's share, so some towers are
            // busy and others nearly dark.
            const int variant = noise(lot.seed, uint32_t(floor), 67u) < lot.litShare ? 1 : 0;
            const float top = static_cast<float>(upperRow(style, variant));
            quad(f, kGroundFloor + static_cast<float>(floor) * storey,
                 kGroundFloor + static_cast<float>(floor + count) * storey, u0, u1, top / H,
                 (top + static_cast<float>(count * kCell)) / H);
        }
    }
    // The roof: one plain texel of the style's patch.
    const engine::Vec2 roofUv{0.5f, (static_cast<float>(roofRow(style)) + 0.5f * kRoofRows) / H};
    mesh.addQuad(b + Vec3(-0.5f * w, h, -0.5f * d), b + Vec3(0.5f * w, h, -0.5f * d),
                 b + Vec3(0.5f * w, h, 0.5f * d), b + Vec3(-0.5f * w, h, 0.5f * d), Vec3(0, 1, 0));
    // All four corners share the middle of a 16-row patch, so filtering picks up no neighbouring
    // strip.
    std::fill(mesh.uvs.end() - 4, mesh.uvs.end(), roofUv);
    return mesh;
}

} // namespace scenes
