#pragma once
// A line (or lines) of text on the interface.
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

/// Horizontal placement of text within its rect.
enum class TextAlign {
    Left,   ///< lines start at the rect's left edge
    Center, ///< lines are centred
    Right,  ///< lines end at the rect's right edge
};

/// Text drawn in the widget's rect with the game's bundled font. Lines break only at '\n' (no
/// wrapping); the block of lines is centred vertically in the rect; what overflows the rect is still
/// drawn. Game code writes the fields directly (`text->text = "100%"`); the renderer reads them every
/// frame.
class Text : public Widget {
    ENGINE_COMPONENT(Text, Widget)
public:
    /// UTF-8 text.
    std::string text;
    /// Colour, RGBA 0..1, multiplied with tint().
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Line height in canvas pixels (scaled with the canvas). Below 1 draws nothing.
    int fontSize = 28;
    /// Horizontal placement of each line.
    TextAlign align = TextAlign::Center;
    /// Draw with the bold face.
    bool bold = false;

protected:
    /// Left- and right-aligned text keeps to the edge its words start or end at.
    float edgeFocusX() const override;
};

} // namespace engine
