#pragma once
// A coloured or pictured rectangle, optionally only partly filled (progress bars, timers).
#include "engine/platform/Picture.h"
#include "engine/ui/Widget.h"

#include <memory>

namespace engine {

/// How much of an Image is drawn, driven by its fill amount.
enum class FillMethod {
    None,       ///< the whole rect is drawn whatever the fill amount
    Horizontal, ///< drawn from the left edge, fillAmount of the width
    Vertical,   ///< drawn from the bottom edge up, fillAmount of the height
    Radial360,  ///< a pie from 12 o'clock, clockwise, fillAmount of a full turn
};

/// A rectangle in a plain colour or showing a picture (tinted by `color`). Panels, backgrounds,
/// icons, bars.
class Image : public Widget {
    ENGINE_COMPONENT(Image, Widget)
public:
    /// Colour, RGBA 0..1: the whole colour with no picture, else a multiplier of the picture's pixels.
    /// The renderer also multiplies it by tint().
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// What to show; null (or an invalid picture) draws plain `color`. Shared, never owned alone.
    std::shared_ptr<Picture> picture;
    /// How fillAmount cuts the drawn part (None draws it whole).
    FillMethod fillMethod = FillMethod::None;
    /// With a picture: draw it at its own aspect ratio, as large as fits, centred in the rect.
    bool preserveAspect = false;
    /// Rounds the corners by this many canvas pixels (0: square; capped at half the shorter side).
    float cornerRadius = 0.0f;

    /// Fraction drawn by the fill method, 0..1.
    float fillAmount() const { return m_fillAmount; }
    /// Sets the fill fraction, clamped to 0..1; NaN is logged and taken as 0.
    void setFillAmount(float amount);

private:
    float m_fillAmount = 1.0f;
};

} // namespace engine
