#include "game/world/Scale.h"

namespace game {

ENGINE_REFLECT(Scale) {}

} // namespace game
