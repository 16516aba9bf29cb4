/*
 * Checks that a picture's size and bytes agree, and builds pictures filled with one colour.
 */
#include "engine/platform/Picture.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {
namespace {

uint8_t toByte(float c) {
    if (!(c > 0.0f)) { // also NaN
        return 0;
    }
    // Rounds to nearest: 0.5 gives 127.5, which becomes 128. Values from 1 up, infinity included,
    // never reach lround().
    return c >= 1.0f ? 255 : static_cast<uint8_t>(std::lround(c * 255.0f));
}

} // namespace

// The factors are widened before multiplying, because a size such as 50000 x 50000 would overflow
// int.
bool Picture::valid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

std::shared_ptr<Picture> Picture::solid(int w, int h, Vec4 colour) {
    if (w < 1 || h < 1) {
        log().warn("Picture::solid: size {}x{} is not positive; making it at least 1x1", w, h);
        w = w < 1 ? 1 : w;
        h = h < 1 ? 1 : h;
    }
    auto picture = std::make_shared<Picture>();
    picture->name = "solid";
    picture->width = w;
    picture->height = h;
    const uint8_t px[4] = {toByte(colour.x), toByte(colour.y), toByte(colour.z), toByte(colour.w)};
    picture->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < picture->rgba.size(); i += 4) {
        for (size_t k = 0; k < 4; ++k) {
            picture->rgba[i + k] = px[k];
        }
    }
    return picture;
}

} // namespace engine
