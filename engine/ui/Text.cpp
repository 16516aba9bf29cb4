/*
 * Registers the text fields for reflection and turns the alignment into a horizontal position
 * within the rect.
 */
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REFLECT(Text) {
    r.field("text", &Text::text);
    r.field("color", &Text::color);
    r.field("fontSize", &Text::fontSize);
    r.field("align", &Text::align);
    r.field("bold", &Text::bold);
}

// The result is a fraction of the width: 0 is left, 0.5 the middle, 1 right.
float Text::edgeFocusX() const {
    switch (align) {
    case TextAlign::Left:
        return 0.0f;
    case TextAlign::Right:
        return 1.0f;
    case TextAlign::Center:
        break;
    }
    return 0.5f;
}

} // namespace engine
