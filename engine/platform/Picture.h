#pragma once
// Pixels an interface image shows, kept on the CPU; the renderer uploads them.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An RGBA8 picture: `rgba` holds width × height × 4 bytes, rows from top to bottom, each row left
/// to right. Shared between widgets through std::shared_ptr; the renderer caches its upload by the
/// picture's address and `version`, so whoever changes the pixels calls markChanged().
struct Picture {
    /// For logs and dumps.
    std::string name;
    /// Size in pixels.
    int width = 0;
    int height = 0;
    /// width × height × 4 bytes, RGBA, rows top to bottom.
    std::vector<uint8_t> rgba;
    /// Bumped by markChanged(); a renderer re-uploads when it differs from what it uploaded.
    uint64_t version = 0;

    /// True when the size is positive and `rgba` holds exactly width × height × 4 bytes. The
    /// renderer draws an invalid picture as plain colour.
    bool valid() const;
    /// Call after changing the pixels or the size.
    void markChanged() { ++version; }
    /// A w × h picture of one colour (components 0..1, clamped). A size below 1 is logged and made 1.
    static std::shared_ptr<Picture> solid(int w, int h, Vec4 colour);
};

} // namespace engine
