/*
 * Copies the pressed state of the button on the same object to the highlight, by polling rather
 * than through button events.
 */
#include "engine/ui/PressedLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace engine {

ENGINE_REFLECT(PressedLook) {
    r.field("highlight", &PressedLook::highlight);
}

void PressedLook::update() {
    const Button* button = gameObject().getComponent<Button>();
    show(button != nullptr && button->isPressed());
}

// Without this a highlight lit by the last update() would stay lit.
void PressedLook::onDisable() {
    show(false);
}

void PressedLook::show(bool on) {
    // Acts only on a difference, so an unchanged state makes no setActive call.
    if (highlight && highlight->activeSelf() != on) {
        highlight->setActive(on);
    }
}

} // namespace engine
