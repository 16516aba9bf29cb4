/*
 * Registers the colour multiplier for reflection; the texture is not registered here.
 */
#include "engine/ui/RawImage.h"

namespace engine {

ENGINE_REFLECT(RawImage) {
    r.field("color", &RawImage::color);
}

} // namespace engine
