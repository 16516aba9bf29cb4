/*
 * Each enable cancels the pending "hide" call before scheduling a new one, so an earlier timer
 * cannot cut this showing short.
 */
#include "game/world/AutoHide.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REFLECT(AutoHide) {
    r.field("seconds", &AutoHide::seconds);
}

void AutoHide::onEnable() {
    cancelInvoke("hide");
    invoke("hide", seconds, &AutoHide::hide);
}

void AutoHide::hide() {
    gameObject().setActive(false);
}

} // namespace game
