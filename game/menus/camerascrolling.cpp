/*
 * Ties the menu camera's orbit to this component's enabled state. onEnable and onDisable each look
 * the orbit up afresh through orbitOf, so nothing is cached between them.
 */
#include "game/menus/camerascrolling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/menus/MenuOrbitCamera.h"

namespace game {
namespace {

MenuOrbitCamera* orbitOf(const engine::Ref<engine::GameObject>& camera) {
    return camera ? camera->getComponent<MenuOrbitCamera>() : nullptr;
}

} // namespace

ENGINE_REFLECT(camerascrolling) {
    r.field("maincameraa", &camerascrolling::maincameraa);
}

void camerascrolling::onEnable() {
    if (MenuOrbitCamera* orbit = orbitOf(maincameraa)) {
        orbit->setEnabled(true);
    } else {
        engine::log().warn("camerascrolling: the menu camera has no orbit to turn on");
    }
}

void camerascrolling::onDisable() {
    // The camera may already be gone when the whole scene is being torn down.
    if (!maincameraa) {
        return;
    }
    // The orbit goes off before the pose is written, so it is no longer enabled when the camera is
    // parked. A camera without an orbit is parked all the same.
    if (MenuOrbitCamera* orbit = orbitOf(maincameraa)) {
        orbit->setEnabled(false);
    }
    maincameraa->transform().setPosition(kParkedPosition);
    maincameraa->transform().setEulerAngles(kParkedEuler);
}

} // namespace game
