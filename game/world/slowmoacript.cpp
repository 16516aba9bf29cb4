/*
 * Polls button1 every frame and copies its Toggle's state onto its Image and first child.
 */
#include "game/world/slowmoacript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace game {

ENGINE_REFLECT(slowmoacript) {
    r.field("button1", &slowmoacript::button1);
}

void slowmoacript::update() {
    engine::GameObject* button = button1.get();
    if (button == nullptr) {
        return;
    }
    auto* toggle = button->getComponent<engine::Toggle>();
    if (toggle == nullptr) {
        return;
    }
    const bool on = toggle->isOn();
    // The image is optional; without one the child is still switched.
    if (auto* image = button->getComponent<engine::Image>()) {
        image->setEnabled(!on);
    }
    if (button->childCount() > 0) {
        // Further children keep their own state.
        button->child(0)->setActive(on);
    }
}

} // namespace game
