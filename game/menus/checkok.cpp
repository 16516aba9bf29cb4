/*
 * Couples a consent toggle to an accept button. start restores the toggle from the stored answer,
 * then update polls it each frame and pushes its state to the button, so no change listener is
 * needed.
 */
#include "game/menus/checkok.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/state/Keys.h"

namespace game {

ENGINE_REFLECT(checkok) {
    r.field("button1", &checkok::button1);
}

void checkok::start() {
    engine::Toggle* toggle = gameObject().getComponent<engine::Toggle>();
    if (toggle == nullptr) {
        engine::log().error("checkok on '{}' has no toggle beside it", gameObject().path());
        return;
    }
    if (engine::Preferences::getInt(keys::accepted, 0) == 1) {
        toggle->setIsOn(true);
    }
}

void checkok::update() {
    engine::Toggle* toggle = gameObject().getComponent<engine::Toggle>();
    if (toggle == nullptr) {
        return;
    }
    engine::Button* accept = button1 ? button1->getComponent<engine::Button>() : nullptr;
    // Only the on state is written. Switching off keeps the stored 1, so the toggle comes back on
    // at the next start.
    if (toggle->isOn()) {
        engine::Preferences::setInt(keys::accepted, 1);
    }
    if (accept != nullptr) {
        accept->interactable = toggle->isOn();
    }
}

} // namespace game
