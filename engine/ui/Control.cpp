#include "engine/ui/Control.h"

namespace engine {

ENGINE_REFLECT(Control) {
    r.field("interactable", &Control::interactable);
}

} // namespace engine
