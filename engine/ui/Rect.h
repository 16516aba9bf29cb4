#pragma once
// An axis-aligned rectangle on the interface canvas.
#include "engine/core/Math.h"

namespace engine {

/// A rectangle in canvas pixels: (x, y) is its top-left corner, y grows downwards (as on a screen),
/// w and h are its width and height. A rectangle with a width or height of zero or less is empty.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    /// True when `p` lies inside: left and top edges included, right and bottom edges excluded, so
    /// two rectangles that share an edge never both claim a point. Empty rectangles contain nothing.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    /// Top-left corner.
    Vec2 min() const { return {x, y}; }
    /// Bottom-right corner.
    Vec2 max() const { return {x + w, y + h}; }
    /// Width and height.
    Vec2 size() const { return {w, h}; }
    /// Centre point.
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// The rectangle shrunk by `margin` on every side (grown for a negative margin).
    Rect inset(float margin) const { return {x + margin, y + margin, w - 2.0f * margin, h - 2.0f * margin}; }
    /// The rectangle of `size` whose centre is `centre`.
    static Rect centered(Vec2 centre, Vec2 size) {
        return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    }
    /// Exact comparison of all four values.
    bool operator==(const Rect&) const = default;
};

} // namespace engine
