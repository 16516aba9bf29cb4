/*
 * Draws the driving controls' pictures from distance functions and keeps each result for later
 * calls. A public getter passes its static slot to once(), which runs the draw function only while
 * the slot is empty. The draw function lays shapes on a Sketch from back to front, so the order of
 * the fills decides what covers what, and picture() then converts the canvas to 8-bit RGBA.
 * Coordinates are pixels with y growing downwards. The slots are filled without a lock, so calls
 * must stay on one thread.
 */
#include "engine/vehicle/ControlPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Every shape is a signed distance in pixels (negative inside); a pixel takes the shape's colour by
// how much of it lies inside (an edge one pixel wide), laid over what was drawn before.

float circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// `half` is the outer half size, rounding included: the box is first shrunk by `corner`, then
// grown back by it. With half 22 x 38 and corner 14, the middle of the right side gives q = (14,
// -24), and 14 + 0 - 14 = 0, exactly on the edge. `corner` should not exceed the smaller half.
float box(Vec2 p, Vec2 c, Vec2 half, float corner) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(corner);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

float capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 ab = b - a;
    // t is the nearest point's place along the segment, held to its ends, which makes the ends
    // round. The floor on the divisor covers a equal to b: t is then 0 and the shape is a circle.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - r;
}

/// A triangle, corners in any order.
float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const std::array<Vec2, 3> v{a, b, c};
    float d = 1e9f;
    int inside = 0;
    for (size_t i = 0; i < 3; ++i) {
        const Vec2 e0 = v[i];
        const Vec2 e1 = v[(i + 1) % 3];
        d = std::min(d, capsule(p, e0, e1, 0.0f));
        const Vec2 edge = e1 - e0;
        const float side = edge.x * (p.y - e0.y) - edge.y * (p.x - e0.x);
        // The cross product's sign tells which side of this edge p is on. Inside, the three edges
        // agree, giving 3 or -3 depending on the winding, so corners may come in either order.
        inside += side > 0.0f ? 1 : -1;
    }
    return (inside == 3 || inside == -3) ? -d : d;
}

/// A ring of `thickness` centred on radius r.
float ring(Vec2 p, Vec2 c, float r, float thickness) {
    // Taking the absolute value folds the disc's inside outwards, leaving a band on both sides of
    // r: r 27 with thickness 6 covers radii 24 to 30.
    return std::abs(circle(p, c, r)) - thickness * 0.5f;
}

// Turns the sample point, not the shape, so a shape evaluated at the result appears turned by
// `degrees` the opposite way to the point: clockwise on screen for positive values, as y points
// down.
Vec2 turned(Vec2 p, Vec2 c, float degrees) {
    const float a = glm::radians(degrees);
    const Vec2 d = p - c;
    return c + Vec2(d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a));
}

// A canvas of float colours, transparent at first, with alpha kept separate from the colour (not
// premultiplied). Pixels are stored row by row from the top.
class Sketch {
public:
    Sketch(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * size_t(h), Vec4(0.0f)) {}

    Vec2 size() const { return {float(m_w), float(m_h)}; }
    Vec2 centre() const { return size() * 0.5f; }

    /// Lays `colour` over the pixels inside `shape`; `soft` widens the edge (a glow or shadow).
    /// Only pixels in [lo, hi) are visited: a small shape passes its bounds.
    template <class Shape>
    void fill(Shape shape, Vec4 colour, float soft = 1.0f, Vec2 lo = Vec2(0.0f), Vec2 hi = Vec2(1e9f)) {
        const int x0 = std::max(0, int(std::floor(lo.x)));
        const int y0 = std::max(0, int(std::floor(lo.y)));
        // The cap keeps a huge `hi` within what an int can hold; m_w then limits it to the canvas.
        const int x1 = std::min(m_w, int(std::ceil(std::min(hi.x, 1e6f))));
        const int y1 = std::min(m_h, int(std::ceil(std::min(hi.y, 1e6f))));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float d = shape(Vec2(float(x) + 0.5f, float(y) + 0.5f));
                // Coverage is one half on the edge and reaches 0 at soft / 2 outside it, so a soft
                // of 5 spreads 2.5 pixels each way. Bounds passed in must leave room for that
                // spread.
                const float a = std::clamp(0.5f - d / soft, 0.0f, 1.0f) * colour.w;
                if (a <= 0.0f) {
                    continue;
                }
                Vec4& dst = m_px[size_t(y) * size_t(m_w) + size_t(x)];
                // Source-over blending: a disc of alpha 0.62 over a shadow of 0.4 gives 0.62 + 0.4
                // * 0.38 = 0.772. The colour is divided by `out` to undo the alpha weighting;
                // `out` cannot be zero because a is above zero here.
                const float out = a + dst.w * (1.0f - a);
                const Vec3 rgb = (Vec3(colour) * a + Vec3(dst) * dst.w * (1.0f - a)) / out;
                dst = Vec4(rgb, out);
            }
        }
    }

    std::shared_ptr<Picture> picture(std::string name) const {
        auto pic = std::make_shared<Picture>();
        pic->name = std::move(name);
        pic->width = m_w;
        pic->height = m_h;
        pic->rgba.resize(m_px.size() * 4);
        for (size_t i = 0; i < m_px.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                pic->rgba[i * 4 + size_t(k)] =
                    uint8_t(std::lround(std::clamp(m_px[i][k], 0.0f, 1.0f) * 255.0f));
            }
        }
        pic->markChanged();
        return pic;
    }

private:
    int m_w;
    int m_h;
    std::vector<Vec4> m_px;
};

const Vec4 kShadow{0.0f, 0.0f, 0.0f, 0.4f};
const Vec4 kDisc{0.06f, 0.07f, 0.09f, 0.62f};
const Vec4 kWhiteMark{1.0f, 1.0f, 1.0f, 0.95f};

/// A ridged metal pedal filling the sketch, its heel bar in `accent`.
std::shared_ptr<Picture> pedal(int w, int h, int ridges, Vec4 accent, const char* name) {
    Sketch s(w, h);
    const Vec2 c = s.centre();
    // The 10 pixel margin holds the shadow, which reaches 4 down plus 2.5 of soft edge.
    const Vec2 half = s.size() * 0.5f - Vec2(10.0f);
    const float corner = std::min(half.x, half.y) * 0.3f;
    s.fill([&](Vec2 p) { return box(p, c + Vec2(0.0f, 4.0f), half, corner); }, kShadow, 5.0f);
    s.fill([&](Vec2 p) { return box(p, c, half, corner); }, {0.36f, 0.38f, 0.42f, 1.0f});
    // The face is 5 pixels smaller on every side, so the darker plate below stays visible as a
    // rim.
    s.fill([&](Vec2 p) { return box(p, c, half - Vec2(5.0f), corner - 4.0f); }, {0.8f, 0.82f, 0.86f, 1.0f});
    // The heel: a coloured bar at the foot of the plate says which pedal it is at a glance.
    const float heelTop = float(h) - 10.0f - half.y * 0.34f;
    s.fill(
        [&](Vec2 p) {
            // The bar runs from 4 pixels below heelTop to 19 above the picture's bottom: for the
            // 228 high gas pedal heelTop is 182.6, so it covers about 186.6 to 209.
            return box(p, {c.x, (heelTop + float(h) - 15.0f) * 0.5f},
                       {half.x - 12.0f, (float(h) - 15.0f - heelTop) * 0.5f - 4.0f}, 8.0f);
        },
        accent);
    // Rubber ridges across the rest, each with a light lip below it.
    const float top = 10.0f + half.y * 0.22f;
    // Spaces the ridges so that the last one lies 10 pixels above heelTop: five on the gas pedal
    // run from 32.9 to 172.6 in steps of 34.9. The max keeps a single ridge from dividing by zero.
    const float step = (heelTop - 10.0f - top) / float(std::max(1, ridges - 1));
    const float thick = std::min(9.0f, step * 0.28f);
    for (int k = 0; k < ridges; ++k) {
        const float y = top + step * float(k);
        const Vec2 a{c.x - half.x + 24.0f, y};
        const Vec2 b{c.x + half.x - 24.0f, y};
        const Vec2 lo = a - Vec2(thick + 2.0f);
        // Larger than the margin of `lo` because the lip sits 2.5 lower: it needs thick + 2.5 plus
        // half a pixel of edge.
        const Vec2 hi = b + Vec2(thick + 5.0f);
        s.fill([&](Vec2 p) { return capsule(p, a + Vec2(0.0f, 2.5f), b + Vec2(0.0f, 2.5f), thick); },
               {0.97f, 0.97f, 1.0f, 0.9f}, 1.0f, lo, hi);
        s.fill([&](Vec2 p) { return capsule(p, a, b, thick); }, {0.22f, 0.24f, 0.27f, 1.0f}, 1.0f, lo, hi);
    }
    return s.picture(name);
}

std::shared_ptr<Picture> drawArrow(bool right) {
    Sketch s(180, 180);
    const Vec2 c = s.centre();
    s.fill([&](Vec2 p) { return circle(p, c + Vec2(0.0f, 3.0f), 82.0f); }, kShadow, 4.0f);
    s.fill([&](Vec2 p) { return circle(p, c, 80.0f); }, kDisc);
    s.fill([&](Vec2 p) { return ring(p, c, 76.0f, 6.0f); }, {0.9f, 0.92f, 0.95f, 0.85f});
    const float dir = right ? 1.0f : -1.0f;
    const Vec2 tip{c.x + dir * 44.0f, c.y};
    const Vec2 back0{c.x - dir * 26.0f, c.y - 44.0f};
    const Vec2 back1{c.x - dir * 26.0f, c.y + 44.0f};
    // Rounded corners: the triangle's distance less a few pixels, drawn from a smaller triangle.
    const Vec2 mid = (tip + back0 + back1) / 3.0f;
    // Scaling to 0.82 makes room for the 7 pixels added back below. For the right arrow the tip
    // moves from x 134 to 125.6, and the rounded tip ends at 132.6, close to the original.
    auto shrink = [&](Vec2 v) { return mid + (v - mid) * 0.82f; };
    s.fill([&](Vec2 p) { return triangle(p, shrink(tip), shrink(back0), shrink(back1)) - 7.0f; }, kWhiteMark);
    return s.picture(right ? "Right Arrow" : "Left Arrow");
}

std::shared_ptr<Picture> drawWheel() {
    Sketch s(336, 336);
    const Vec2 c = s.centre();
    const float rim = 140.0f;
    s.fill([&](Vec2 p) { return ring(p, c + Vec2(0.0f, 5.0f), rim, 34.0f); }, kShadow, 5.0f);
    // Spokes to both sides and down, under the rim and the hub.
    for (Vec2 end : {Vec2(-rim, 10.0f), Vec2(rim, 10.0f), Vec2(0.0f, rim)}) {
        // Dark first, then a narrower light one on top, which leaves a 6 pixel outline. The round
        // ends reach about 155.4 from the centre, so the rim drawn later, out to 156, hides them.
        s.fill([&](Vec2 p) { return capsule(p, c, c + end, 15.0f); }, {0.2f, 0.21f, 0.24f, 1.0f});
        s.fill([&](Vec2 p) { return capsule(p, c, c + end, 9.0f); }, {0.42f, 0.44f, 0.48f, 1.0f});
    }
    s.fill([&](Vec2 p) { return ring(p, c, rim, 32.0f); }, {0.1f, 0.1f, 0.12f, 1.0f});
    s.fill([&](Vec2 p) { return ring(p, c, rim - 9.0f, 3.0f); }, {0.5f, 0.52f, 0.56f, 1.0f});
    // Finger grips along the rim.
    for (int k = 0; k < 24; ++k) {
        // One grip every 15 degrees. The one at the top (k = 18) is covered by the mark drawn
        // last.
        const float a = float(k) * (2.0f * std::numbers::pi_v<float> / 24.0f);
        const Vec2 d{std::cos(a), std::sin(a)};
        const Vec2 at = c + d * (rim + 9.0f);
        s.fill([&](Vec2 p) { return capsule(p, c + d * (rim + 6.0f), c + d * (rim + 12.0f), 2.5f); },
               {0.28f, 0.29f, 0.32f, 1.0f}, 1.0f, at - Vec2(8.0f), at + Vec2(8.0f));
    }
    s.fill([&](Vec2 p) { return circle(p, c, 44.0f); }, {0.14f, 0.15f, 0.17f, 1.0f});
    s.fill([&](Vec2 p) { return ring(p, c, 40.0f, 4.0f); }, {0.6f, 0.62f, 0.66f, 1.0f});
    s.fill([&](Vec2 p) { return circle(p, c, 14.0f); }, {0.85f, 0.87f, 0.9f, 1.0f});
    // The top mark: where the wheel's middle is, so its turn shows.
    s.fill([&](Vec2 p) { return box(p, {c.x, c.y - rim}, {9.0f, 17.0f}, 4.0f); }, {1.0f, 0.72f, 0.1f, 1.0f});
    return s.picture("Steering Wheel");
}

std::shared_ptr<Picture> drawHandbrake() {
    Sketch s(132, 132);
    const Vec2 c = s.centre();
    s.fill([&](Vec2 p) { return circle(p, c + Vec2(0.0f, 3.0f), 61.0f); }, kShadow, 4.0f);
    s.fill([&](Vec2 p) { return circle(p, c, 60.0f); }, kDisc);
    s.fill([&](Vec2 p) { return ring(p, c, 56.0f, 5.0f); }, {0.9f, 0.92f, 0.95f, 0.85f});
    // The parking-brake sign: a ring with a P, between two brackets.
    s.fill([&](Vec2 p) { return ring(p, c, 27.0f, 6.0f); }, {1.0f, 0.38f, 0.3f, 1.0f});
    s.fill(
        [&](Vec2 p) {
            const float arc = ring(p, c, 40.0f, 6.0f);
            // The larger of two distances is the shapes' overlap: only the parts of the ring
            // within 20 pixels of the middle height remain, one bracket on each side.
            return std::max(arc, std::abs(p.y - c.y) - 20.0f);
        },
        {1.0f, 0.38f, 0.3f, 1.0f});
    const Vec2 stem{c.x - 8.0f, c.y};
    s.fill([&](Vec2 p) { return capsule(p, stem - Vec2(0.0f, 14.0f), stem + Vec2(0.0f, 14.0f), 3.5f); },
           kWhiteMark);
    s.fill(
        [&](Vec2 p) {
            const Vec2 bowl{c.x - 1.0f, c.y - 6.0f};
            // Cuts away the ring left of the stem's centre line, so the bowl joins the stem
            // without showing behind it.
            return std::max(ring(p, bowl, 7.5f, 6.0f), stem.x - p.x);
        },
        kWhiteMark);
    return s.picture("Handbrake");
}

std::shared_ptr<Picture> drawNitro() {
    Sketch s(128, 128);
    const Vec2 c = s.centre();
    const Vec4 steel{0.92f, 0.95f, 1.0f, 1.0f};
    s.fill([&](Vec2 p) { return box(p, c + Vec2(0.0f, 16.0f), {22.0f, 38.0f}, 14.0f); }, steel);
    s.fill([&](Vec2 p) { return box(p, c + Vec2(0.0f, -28.0f), {9.0f, 10.0f}, 3.0f); }, steel);
    s.fill([&](Vec2 p) { return box(p, c + Vec2(0.0f, -40.0f), {15.0f, 4.0f}, 2.0f); }, steel);
    // A band round the bottle with a lightning flash on it.
    s.fill(
        [&](Vec2 p) {
            // As wide as the bottle's body, so the band meets both its sides.
            return box(p, c + Vec2(0.0f, 16.0f), {22.0f, 14.0f}, 2.0f);
        },
        {0.15f, 0.3f, 0.75f, 1.0f});
    s.fill(
        [&](Vec2 p) {
            // The smaller of two distances joins the shapes. The triangles share the rows from 14
            // to 18 below the centre, which makes one zigzag flash.
            return std::min(
                triangle(p, c + Vec2(4.0f, 2.0f), c + Vec2(-8.0f, 18.0f), c + Vec2(1.0f, 18.0f)),
                triangle(p, c + Vec2(-3.0f, 14.0f), c + Vec2(7.0f, 14.0f), c + Vec2(-4.0f, 31.0f)));
        },
        {1.0f, 0.85f, 0.2f, 1.0f});
    // A highlight down the bottle's side.
    s.fill([&](Vec2 p) { return capsule(p, c + Vec2(-13.0f, -6.0f), c + Vec2(-13.0f, 42.0f), 2.5f); },
           {1.0f, 1.0f, 1.0f, 0.7f});
    return s.picture("Nitro");
}

std::shared_ptr<Picture> drawPhoneTilt() {
    Sketch s(200, 140);
    const Vec2 c = s.centre() + Vec2(0.0f, 14.0f);
    const float tilt = -16.0f;
    s.fill(
        [&](Vec2 p) {
            // Body and screen turn about the same centre by the same angle, so they stay aligned;
            // -16 raises the right end.
            return box(turned(p, c, tilt), c, {58.0f, 32.0f}, 9.0f);
        },
        {0.92f, 0.94f, 0.97f, 1.0f});
    s.fill(
        [&](Vec2 p) {
            return box(turned(p, c, tilt), c, {48.0f, 26.0f}, 4.0f);
        },
        {0.16f, 0.42f, 0.78f, 1.0f});
    // Arrows over the phone, curving both ways round its centre.
    const Vec2 pivot = c + Vec2(0.0f, 30.0f);
    const float r = 92.0f;
    const Vec4 arrow{1.0f, 0.8f, 0.2f, 1.0f};
    s.fill(
        [&](Vec2 p) {
            const Vec2 d = p - pivot;
            // The angle is 0 straight up and grows to the right, so the limit below keeps 30
            // degrees on each side of the top. That limit is in degrees, not pixels: at radius 92
            // one degree is about 1.6 pixels, so the arc's ends fade a little wider than its
            // sides.
            const float a = glm::degrees(std::atan2(d.x, -d.y));
            return std::max(ring(p, pivot, r, 6.0f), std::abs(a) - 30.0f);
        },
        arrow);
    for (float side : {-1.0f, 1.0f}) {
        const float a = glm::radians(34.0f * side);
        const Vec2 dir{std::sin(a), -std::cos(a)};
        // The tangent to the arc, flipped by `side` so that both heads point away from the top.
        const Vec2 along{std::cos(a) * side, std::sin(a) * side};
        const Vec2 tip = pivot + dir * r + along * 12.0f;
        const Vec2 base = pivot + dir * r - along * 4.0f;
        s.fill([&](Vec2 p) { return triangle(p, tip, base + dir * 11.0f, base - dir * 11.0f); }, arrow);
    }
    return s.picture("Phone Tilt");
}

std::shared_ptr<Picture> drawGlow(int w, int h, float corner) {
    Sketch s(w, h);
    const Vec2 c = s.centre();
    const Vec2 half = s.size() * 0.5f - Vec2(5.0f);
    const float r = std::min({corner, half.x, half.y});
    // A faint halo under the sharp line: it fades out 4 pixels from the outline, inside the 5
    // pixel margin, so the picture's border does not cut it off.
    s.fill([&](Vec2 p) { return std::abs(box(p, c, half, r)) - 1.0f; }, {1.0f, 0.8f, 0.25f, 0.55f}, 6.0f);
    s.fill([&](Vec2 p) { return std::abs(box(p, c, half, r)) - 2.0f; }, {1.0f, 0.88f, 0.45f, 1.0f});
    return s.picture("Pressed Glow");
}

// `slot` must outlive the call, as it holds the picture for the next one. Callers share the one
// Picture, so a change made through any pointer shows in all of them.
template <class Draw> std::shared_ptr<Picture> once(std::shared_ptr<Picture>& slot, Draw draw) {
    if (!slot) {
        slot = draw();
    }
    return slot;
}

} // namespace

std::shared_ptr<Picture> ControlPictures::gasPedal() {
    static std::shared_ptr<Picture> p;
    return once(p, [] { return pedal(168, 228, 5, {0.25f, 0.8f, 0.35f, 1.0f}, "Gas Pedal"); });
}

std::shared_ptr<Picture> ControlPictures::brakePedal() {
    static std::shared_ptr<Picture> p;
    return once(p, [] { return pedal(156, 156, 3, {0.9f, 0.22f, 0.2f, 1.0f}, "Brake Pedal"); });
}

std::shared_ptr<Picture> ControlPictures::arrow(bool right) {
    static std::shared_ptr<Picture> left;
    static std::shared_ptr<Picture> rightArrow;
    return right ? once(rightArrow, [] { return drawArrow(true); })
                 : once(left, [] { return drawArrow(false); });
}

std::shared_ptr<Picture> ControlPictures::wheel() {
    static std::shared_ptr<Picture> p;
    return once(p, drawWheel);
}

std::shared_ptr<Picture> ControlPictures::handbrake() {
    static std::shared_ptr<Picture> p;
    return once(p, drawHandbrake);
}

std::shared_ptr<Picture> ControlPictures::nitro() {
    static std::shared_ptr<Picture> p;
    return once(p, drawNitro);
}

std::shared_ptr<Picture> ControlPictures::phoneTilt() {
    static std::shared_ptr<Picture> p;
    return once(p, drawPhoneTilt);
}

std::shared_ptr<Picture> ControlPictures::glow(int w, int h, float corner) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Picture>> cache;
    w = std::clamp(w, 8, 512);
    h = std::clamp(h, 8, 512);
    // NaN passes through clamp and has no usable rounded value for the key, so a corner that is
    // not finite becomes 0.
    corner = std::isfinite(corner) ? std::clamp(corner, 0.0f, 256.0f) : 0.0f;
    // The key is built after clamping, so widths 600 and 512 share an entry. Corners are rounded
    // to whole pixels in it: 7.6 and 8.4 both use key 8, and whichever is asked for first is the
    // one drawn. Entries stay until the process ends.
    const auto key = std::make_tuple(w, h, int(std::lround(corner)));
    return once(cache[key], [&] { return drawGlow(w, h, corner); });
}

} // namespace engine
