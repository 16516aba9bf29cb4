/*
 * Starts a timed routine on every enable, which deactivates the component's own object when the
 * delay ends.
 */
#include "game/ads/DisableAdUi.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REFLECT(DisableAdUi) {}

void DisableAdUi::onEnable() {
    startRoutine("hideLater", hideLater());
}

engine::Routine DisableAdUi::hideLater() {
    co_await engine::wait_seconds(kDelay);
    gameObject().setActive(false);
}

} // namespace game
