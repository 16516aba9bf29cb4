#include "game/levelplay/KeyBinding.h"

#include "engine/platform/Input.h"

namespace game {

ENGINE_REFLECT(KeyBinding) {
    r.field("key", &KeyBinding::key);
    r.field("buttons", &KeyBinding::buttons);
    r.field("hold", &KeyBinding::hold);
}

engine::Button* KeyBinding::firstThatCanAct() const {
    for (const auto& b : buttons) {
        if (b && b->canAct()) {
            return b.get();
        }
    }
    return nullptr;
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
    if (hold && m_held && (input.getKeyUp(key) || !input.getKey(key))) {
        engine::Button* b = m_held.get();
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
