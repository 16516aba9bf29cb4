/*
 * Turns a trigger entry into the end of a drive by reading the stored mode and handing over to a
 * scene singleton, Custom or VT_GameController. Either may be absent from the scene, in which case
 * a warning is logged instead.
 */
#include "game/world/respawn.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/Links.h"
#include "game/levelplay/VT_GameController.h"
#include "game/state/Keys.h"

namespace game {

ENGINE_REFLECT(respawn) {}

void respawn::onTriggerEnter(engine::Collider& other) {
    if (!links::objectOf(other).compareTag("Water")) {
        return;
    }
    using engine::Preferences;
    if (Preferences::getInt(keys::modes) != Custom::kTestDrive) {
        Custom* stunt = Custom::instance.get();
        if (stunt == nullptr) {
            engine::log().warn("respawn: water reached but the scene has no stunt controller");
            return;
        }
        links::setShown(stunt->My_corolla_car, false, *stunt, "My_corolla_car");
        // The time scale belongs to the world, and nothing here sets it back.
        world().setTimeScale(0.0f);
        stunt->driftfail();
        return;
    }
    // Done before the controller lookup, so the car choice is restored even without one.
    Preferences::setInt(keys::carnum, Preferences::getInt(keys::precar));
    if (VT_GameController* controller = VT_GameController::instance.get()) {
        controller->mainMenu();
    } else {
        engine::log().warn("respawn: the test drive hit water but the scene has no template controller");
    }
}

} // namespace game
