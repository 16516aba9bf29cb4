/*
 * Registers the police source by name for reflection.
 */
#include "game/settings/Audio.h"

namespace game {

ENGINE_REFLECT(Audio) {
    r.field("police", &Audio::police);
}

} // namespace game
