#pragma once
// A rectangle showing a texture as is (a downloaded picture, a camera's view).
#include "engine/platform/Picture.h"
#include "engine/ui/Widget.h"

#include <memory>

namespace engine {

/// Shows `texture` stretched over the rect, multiplied by `color` (and tint()). Null draws nothing.
class RawImage : public Widget {
    ENGINE_COMPONENT(RawImage, Widget)
public:
    /// The pixels to show; shared, never owned alone. Null: nothing is drawn.
    std::shared_ptr<Picture> texture;
    /// Multiplier, RGBA 0..1.
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace engine
