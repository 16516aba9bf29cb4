/*
 * Forwards a button's link argument to GameLinks::open, reachable by name through reflection.
 */
#include "game/menus/openlink.h"

#include "game/menus/GameLinks.h"

namespace game {

ENGINE_REFLECT(openlink) {
    r.op("open1link", &openlink::open1link);
}

void openlink::open1link(const std::string& link) {
    GameLinks::open(link);
}

} // namespace game
