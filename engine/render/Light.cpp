/*
 * Registers each data field of Light with reflection under its own member name.
 */
#include "engine/render/Light.h"

namespace engine {

ENGINE_REFLECT(Light) {
    r.field("type", &Light::type);
    r.field("color", &Light::color);
    r.field("intensity", &Light::intensity);
    r.field("range", &Light::range);
    r.field("shadows", &Light::shadows);
}

} // namespace engine
