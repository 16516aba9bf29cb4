/*
 * Paints two adverts into one RGBA picture and builds a box mesh whose texture coordinates pick
 * the right part of it for each face. Painter's shapes all end in put(), which clips, so fizzo()
 * and turbo() draw without checking bounds. makePicture() stacks the adverts by advertRow(), and
 * board() derives its coordinates from the same rows, so the layout constants tie picture and mesh
 * together.
 */
#include "scenes/BillboardAdverts.h"

#include "engine/platform/Picture.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace scenes {

using engine::Vec3;

namespace {

struct Colour {
    float r, g, b;
};

/// A blocky capital letter five pixels wide and seven high ('#' is ink), for the brands' names.
const char* glyph(char c) {
    // Each string is seven rows of five dots, top row first. write() reads exactly 35 characters,
    // so a new letter must have that length.
    switch (c) {
    case 'A':
        return ".###.#...##...#######...##...##...#";
    case 'B':
        return "####.#...##...#####.#...##...#####.";
    case 'C':
        return ".#####....#....#....#....#.....####";
    case 'F':
        return "######....#....####.#....#....#....";
    case 'I':
        return "#####..#....#....#....#....#..#####";
    case 'L':
        return "#....#....#....#....#....#....#####";
    case 'O':
        return ".###.#...##...##...##...##...#.###.";
    case 'R':
        return "####.#...##...#####.#.#..#..#.#...#";
    case 'T':
        return "#####..#....#....#....#....#....#..";
    case 'U':
        return "#...##...##...##...##...##...#.###.";
    case 'Z':
        return "#####....#...#...#...#...#....#####";
    default:
        return nullptr;
    }
}

// Holds the picture by reference, so the picture must outlive the painter. Its pixel buffer must
// already have its full size, because put() writes into it by index.
class Painter {
public:
    explicit Painter(engine::Picture& p) : m_p(p) {}
    void put(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= m_p.width || y >= m_p.height) {
            return;
        }
        // Rows follow one another at four bytes a pixel: with a width of 480, pixel (10, 2) starts
        // at byte (2 * 480 + 10) * 4 = 3880.
        uint8_t* px = &m_p.rgba[(size_t(y) * size_t(m_p.width) + size_t(x)) * 4];
        px[0] = byte(c.r);
        px[1] = byte(c.g);
        px[2] = byte(c.b);
        px[3] = 255;
    }
    // x1 and y1 are exclusive, so adjoining rectangles can share an edge value; a reversed range
    // draws nothing.
    void fill(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                put(x, y, c);
            }
        }
    }
    void disc(float cx, float cy, float r, Colour c) {
        for (int y = int(cy - r); y <= int(cy + r); ++y) {
            for (int x = int(cx - r); x <= int(cx + r); ++x) {
                if (std::hypot(float(x) - cx, float(y) - cy) <= r) {
                    put(x, y, c);
                }
            }
        }
    }
    /// `text` in glyphs `scale` pixels a dot from (x, y), with a drop shadow `shadow` pixels down
    /// and right in `under`.
    void write(std::string_view text, int x, int y, int scale, Colour ink, Colour under, int shadow) {
        // The shadow of the whole text goes down first, so no letter's shadow covers its
        // neighbour's ink.
        for (int pass = 0; pass < 2; ++pass) {
            const int off = pass == 0 ? shadow : 0;
            int at = x;
            for (char c : text) {
                if (const char* g = glyph(c)) {
                    for (int k = 0; k < 35; ++k) {
                        if (g[k] == '#') {
                            // Dot 7 is column 2, row 1: at scale 8 it covers 16 to 24 across and 8
                            // to 16 down from the letter's corner.
                            fill(at + (k % 5) * scale + off, y + (k / 5) * scale + off,
                                 at + (k % 5 + 1) * scale + off, y + (k / 5 + 1) * scale + off,
                                 pass == 0 ? under : ink);
                        }
                    }
                }
                // Five dots and a blank one. A character without a glyph advances as well and
                // leaves a gap.
                at += 6 * scale;
            }
        }
    }

private:
    static uint8_t byte(float v) {
        // Clamping before the rounding keeps the result within 0 to 255, so the cast cannot wrap.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    engine::Picture& m_p;
};

/// FIZZO cola: a red board with a white wave, the name, and a bottle with its bubbles.
void fizzo(Painter& paint, int top) {
    constexpr int w = BillboardAdverts::kWidth;
    constexpr int h = BillboardAdverts::kAdvertRows;
    const Colour red{0.86f, 0.10f, 0.12f};
    const Colour white{0.98f, 0.97f, 0.95f};
    paint.fill(0, top, w, top + h, red);
    for (int x = 0; x < w; ++x) {
        // The wave's top edge swings between about rows 134 and 166 of the advert.
        const float wave = 150.0f + 16.0f * std::sin(float(x) * 0.025f);
        for (int y = int(wave); y < int(wave) + 14; ++y) {
            paint.put(x, top + y, white);
        }
        for (int y = int(wave) + 14; y < h; ++y) {
            paint.put(x, top + y, {0.62f, 0.05f, 0.08f});
        }
    }
    paint.write("FIZZO", 26, top + 24, 8, white, {0.35f, 0.02f, 0.04f}, 4);
    paint.write("COLA", 30, top + 96, 5, {1.0f, 0.85f, 0.20f}, {0.35f, 0.02f, 0.04f}, 3);
    // The bottle: a body, a neck and a label.
    const Colour bottle{0.22f, 0.10f, 0.06f};
    // Later shapes cover earlier ones, so the label has to follow the body.
    paint.fill(360, top + 70, 420, top + 186, bottle);
    paint.disc(390.0f, float(top + 70), 30.0f, bottle);
    paint.fill(380, top + 18, 400, top + 60, bottle);
    paint.fill(377, top + 12, 403, top + 20, {0.85f, 0.85f, 0.88f});
    paint.fill(360, top + 110, 420, top + 140, white);
    paint.fill(366, top + 118, 414, top + 132, red);
    for (int k = 0; k < 9; ++k) {
        // The remainders scatter the bubbles without a random source: k = 2 gives x = 300 + 74 %
        // 50 = 324, y = top + 136 and a radius of 5.
        paint.disc(300.0f + float((k * 37) % 50), float(top + 30 + (k * 53) % 110), 3.0f + float(k % 3),
                   white);
    }
}

/// TURBO OIL: a yellow board, the name in black and red, an oil drop and a chequered strip.
void turbo(Painter& paint, int top) {
    constexpr int w = BillboardAdverts::kWidth;
    constexpr int h = BillboardAdverts::kAdvertRows;
    const Colour yellow{0.98f, 0.80f, 0.10f};
    const Colour black{0.07f, 0.07f, 0.08f};
    const Colour white{0.98f, 0.97f, 0.95f};
    paint.fill(0, top, w, top + h, yellow);
    paint.fill(0, top, w, top + 10, black);
    paint.write("TURBO", 24, top + 28, 8, black, {0.70f, 0.50f, 0.02f}, 4);
    paint.write("OIL", 24, top + 96, 8, {0.82f, 0.10f, 0.08f}, black, 3);
    // The drop: a round belly under a point.
    paint.disc(390.0f, float(top + 120), 40.0f, black);
    for (int y = 0; y < 60; ++y) {
        // The half width grows from 0 at the tip to 59 * 34 / 60 = 33 on the last row, close to
        // the disc's own half width there, so the sides run smoothly into the belly.
        const int half = y * 34 / 60;
        paint.fill(390 - half, top + 40 + y, 390 + half + 1, top + 41 + y, black);
    }
    paint.disc(376.0f, float(top + 110), 9.0f, {0.45f, 0.45f, 0.50f});
    // 480 / 12 gives 40 whole squares, and the two rows end at 200, exactly the advert's height.
    for (int x = 0; x < w; x += 12) {
        for (int row = 0; row < 2; ++row) {
            const bool dark = ((x / 12) + row) % 2 == 0;
            paint.fill(x, top + 176 + row * 12, x + 12, top + 188 + row * 12, dark ? black : white);
        }
    }
}

engine::Picture makePicture() {
    engine::Picture p;
    p.name = "Billboard adverts";
    p.width = BillboardAdverts::kWidth;
    p.height = BillboardAdverts::kHeight;
    // The buffer must be sized before the first paint call; 255 everywhere starts it as opaque
    // white.
    p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, 255);
    Painter paint(p);
    fizzo(paint, BillboardAdverts::advertRow(0));
    turbo(paint, BillboardAdverts::advertRow(1));
    paint.fill(0, BillboardAdverts::kAdverts * BillboardAdverts::kAdvertRows, p.width, p.height,
               {0.28f, 0.29f, 0.31f});
    p.markChanged();
    return p;
}

} // namespace

int BillboardAdverts::advertRow(int index) {
    // An index out of range is clamped: 0 gives row 0, while 1 and 5 both give row 200.
    return std::clamp(index, 0, kAdverts - 1) * kAdvertRows;
}

const std::shared_ptr<engine::Picture>& BillboardAdverts::picture() {
    // The local static is painted on the first call, and the language guarantees that this happens
    // once even if several threads arrive together.
    static const std::shared_ptr<engine::Picture> shared = std::make_shared<engine::Picture>(makePicture());
    return shared;
}

engine::Mesh BillboardAdverts::board(const Vec3& size) {
    engine::Mesh mesh;
    mesh.name = "Billboard";
    const Vec3 h = size * 0.5f;
    const float H = static_cast<float>(kHeight);
    auto advert = [&](int index, float z, float left) {
        // Seen from its side, the board's left edge is at x = left * h.x.
        const float top = static_cast<float>(advertRow(index)) / H;
        const float bottom = static_cast<float>(advertRow(index) + kAdvertRows) / H;
        mesh.addQuad({left * h.x, -h.y, z}, {-left * h.x, -h.y, z}, {-left * h.x, h.y, z},
                     {left * h.x, h.y, z}, {0.0f, 0.0f, z > 0.0f ? 1.0f : -1.0f});
        // Replaces the coordinates of the quad just added, so this must directly follow addQuad.
        // For advert 1, v runs from 200 / 416 to 400 / 416.
        const size_t at = mesh.uvs.size() - 4;
        mesh.uvs[at + 0] = {0.0f, bottom};
        mesh.uvs[at + 1] = {1.0f, bottom};
        mesh.uvs[at + 2] = {1.0f, top};
        mesh.uvs[at + 3] = {0.0f, top};
    };
    // In the game's frame one looking at the +z face looks down -z, with +x on the left.
    advert(0, h.z, 1.0f);
    advert(1, -h.z, -1.0f);
    // One point in the middle of the grey band, 8 rows from the adverts, so blending with
    // neighbouring pixels stays grey.
    const engine::Vec2 frame{0.5f, (static_cast<float>(kAdverts * kAdvertRows) + 0.5f * kFrameRows) / H};
    // Marks where the edge quads begin, so the fill below leaves the two advert faces alone.
    const size_t edges = mesh.uvs.size();
    mesh.addQuad({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
    mesh.addQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    mesh.addQuad({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    mesh.addQuad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {-1, 0, 0});
    std::fill(mesh.uvs.begin() + std::ptrdiff_t(edges), mesh.uvs.end(), frame);
    return mesh;
}

} // namespace scenes
