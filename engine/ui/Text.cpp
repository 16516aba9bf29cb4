#include "engine/ui/Text.h"

namespace engine {

ENGINE_REFLECT(Text) {
    r.field("text", &Text::text);
    r.field("color", &Text::color);
    r.field("fontSize", &Text::fontSize);
    r.field("align", &Text::align);
    r.field("bold", &Text::bold);
}

} // namespace engine
