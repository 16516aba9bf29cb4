#include "game/world/PEDestoryTimed.h"

namespace game {

ENGINE_REFLECT(PEDestoryTimed) {}

} // namespace game
