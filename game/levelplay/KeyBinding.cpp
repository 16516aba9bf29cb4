/*
 * Turns key presses into the pointer events a finger would give a button. Each frame update()
 * picks a target on key-down and either clicks it or keeps it in m_held until the key comes up or
 * the component is disabled.
 */
#include "game/levelplay/KeyBinding.h"

#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace game {

ENGINE_REFLECT(KeyBinding) {
    r.field("key", &KeyBinding::key);
    r.field("buttons", &KeyBinding::buttons);
    r.field("hold", &KeyBinding::hold);
}

engine::Button* KeyBinding::firstThatCanAct() const {
    for (const auto& b : buttons) {
        if (b && b->canAct() && uncovered(*b)) {
            return b.get();
        }
    }
    return nullptr;
}

bool KeyBinding::uncovered(const engine::Button& button) const {
    const engine::UiSystem* ui = engine::UiSystem::current(world());
    if (ui == nullptr) {
        return true;
    }
    // A key presses what a finger on the button's centre would: a button under a panel's shade
    // (a photo under the pause panel) stays untouched.
    const engine::Control* reached = ui->controlAt(button.rect().center());
    // A control that is an ancestor of the button also counts as reaching it; any other control,
    // or none at that point, rules the button out.
    return reached != nullptr &&
           (reached == &button || button.gameObject().isDescendantOf(reached->gameObject()));
}

void KeyBinding::update() {
    const engine::Input& input = engine::Input::current();
    if (input.getKeyDown(key)) {
        if (engine::Button* b = firstThatCanAct()) {
            if (hold) {
                m_held = b;
                b->onPointerDown.invoke();
            } else {
                b->click();
            }
        }
    }
    // Runs after the press step, so a key pressed and released within one frame still sends down,
    // then up.
    if (hold && m_held && (input.getKeyUp(key) || !input.getKey(key))) {
        engine::Button* b = m_held.get();
        // Cleared before invoking, so a handler that disables this component cannot make
        // onDisable() send the release twice.
        m_held = nullptr;
        b->onPointerUp.invoke();
    }
}

void KeyBinding::onDisable() {
    if (engine::Button* b = m_held.get()) {
        m_held = nullptr;
        b->onPointerUp.invoke();
    }
}

} // namespace game
