/*
 * Keeps an on/off state that taps and code can flip, and mirrors it in the checkmark. A tap runs
 * through click(), setIsOn() and setIsOnWithoutNotify(), which stores the state.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REFLECT(Toggle) {
    r.property("isOn", &Toggle::isOn, &Toggle::setIsOn);
    r.field("checkmark", &Toggle::checkmark);
    r.op("click", &Toggle::click);
}

void Toggle::setIsOn(bool on) {
    if (on == m_isOn) {
        return;
    }
    setIsOnWithoutNotify(on);
    // Comes last, so listeners see the new state and checkmark.
    onValueChanged.invoke(m_isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    m_isOn = on;
    showCheckmark();
}

void Toggle::click() {
    if (canAct()) {
        setIsOn(!m_isOn);
    }
}

void Toggle::onEnable() {
    showCheckmark();
}

void Toggle::pointerReleased(Vec2, bool, PointerRelease how) {
    // Elsewhere and Canceled leave the state alone.
    if (how == PointerRelease::Over) {
        click();
    }
}

void Toggle::showCheckmark() {
    GameObject* mark = checkmark.get();
    if (mark != nullptr && mark->activeSelf() != m_isOn) {
        mark->setActive(m_isOn);
    }
}

} // namespace engine
