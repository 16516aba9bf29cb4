/*
 * Lets the game go on to its menu only once a network is reachable. start and retry share
 * tryStart, which either shows the no-internet panel or marks the splash as started, writes the
 * launch flags and starts the delayed scene change.
 */
#include "game/menus/SplashPanel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"

namespace game {

ENGINE_REFLECT(SplashPanel) {
    r.field("nointernet_panel", &SplashPanel::nointernet_panel);
    r.field("retryNote", &SplashPanel::retryNote);
    r.op("changeScene", &SplashPanel::startChangeScene);
    r.op("retry", &SplashPanel::retry);
}

void SplashPanel::start() {
    tryStart();
}

bool SplashPanel::tryStart() {
    if (engine::DeviceServices::current().internetReachability() == engine::Reachability::NotReachable) {
        engine::log().info("splash: no network; showing the no-internet panel");
        if (nointernet_panel) {
            nointernet_panel->setActive(true);
        }
        return false;
    }
    // From here on retry returns at once, so further presses during the wait cannot start the
    // scene change again.
    m_started = true;
    if (nointernet_panel) {
        nointernet_panel->setActive(false);
    }
    // Written before the scene change starts, so that the menu finds both flags at 1 when it
    // loads.
    engine::Preferences::setInt(keys::zerostart, 1);
    engine::Preferences::setInt(keys::zerostart1, 1);
    startChangeScene();
    return true;
}

void SplashPanel::retry() {
    if (m_started) {
        return;
    }
    // retryNote appears only after a failed retry, not after the first failed check in start.
    if (!tryStart() && retryNote) {
        retryNote->setActive(true);
    }
}

void SplashPanel::startChangeScene() {
    // The reflected "changeScene" operation lands here, because the coroutine has to be handed to
    // startRoutine to be run.
    startRoutine("changeScene", changeScene());
}

engine::Routine SplashPanel::changeScene() {
    co_await engine::wait_seconds(3.0f);
    world().loadScene(1);
}

} // namespace game
