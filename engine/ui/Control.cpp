/*
 * Registers the control's three public flags for reflection; the count of holding pointers is not
 * among them.
 */
#include "engine/ui/Control.h"

namespace engine {

ENGINE_REFLECT(Control) {
    r.field("interactable", &Control::interactable);
    r.field("releaseOnSlideOff", &Control::releaseOnSlideOff);
    r.field("pressOnSlideOn", &Control::pressOnSlideOn);
}

} // namespace engine
