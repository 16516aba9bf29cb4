/*
 * Runs a timed handover from a splash panel to the menu as a routine launched from start.
 */
#include "game/menus/splashScreen.h"

#include "engine/core/GameObject.h"

namespace game {

ENGINE_REFLECT(splashScreen) {
    r.field("mainMenu", &splashScreen::mainMenu);
    r.field("start", &splashScreen::startSplash);
}

void splashScreen::start() {
    if (startSplash) {
        startRoutine("splash", splash());
    }
}

engine::Routine splashScreen::splash() {
    co_await engine::wait_seconds(2.0f);
    if (mainMenu) {
        mainMenu->setActive(true);
    }
    // Comes last because the routine was started on this object's component, so the menu is
    // already up.
    gameObject().setActive(false);
}

} // namespace game
