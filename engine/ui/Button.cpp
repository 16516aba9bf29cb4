/*
 * Turns pointer presses and releases into button events and picks the colour for the current
 * state. With several pointers, down and up fire for the first press and last release, while each
 * release over the button can click.
 */
#include "engine/ui/Button.h"

namespace engine {

ENGINE_REFLECT(Button) {
    r.field("normalColor", &Button::normalColor);
    r.field("pressedColor", &Button::pressedColor);
    r.field("disabledColor", &Button::disabledColor);
    r.property("forcedPressed", &Button::forcedPressed, &Button::setForcedPressed);
    r.op("click", &Button::click);
}

bool Button::isPressed() const {
    return m_forcedPressed || (pointersDown() > 0 && canAct());
}

void Button::click() {
    if (canAct()) {
        onClick.invoke();
    }
}

Vec4 Button::currentColor() const {
    // Tested first, so a button that cannot act shows disabledColor even while forced pressed.
    if (!canAct()) {
        return disabledColor;
    }
    return isPressed() ? pressedColor : normalColor;
}

void Button::pointerPressed(Vec2, bool first) {
    if (first) {
        onPointerDown.invoke();
    }
}

void Button::pointerReleased(Vec2, bool last, PointerRelease how) {
    if (last) {
        onPointerUp.invoke();
    }
    // onPointerUp may have hidden or disabled the button: a tap counts only if it still can act.
    if (how == PointerRelease::Over && canAct()) {
        onClick.invoke();
    }
}

} // namespace engine
