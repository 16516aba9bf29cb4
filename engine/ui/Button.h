#pragma once
// A pressable button: taps, and hold-to-drive pedals.
#include "engine/ui/Control.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A button. Its look is usually an Image on the same object, which the renderer tints with the
/// button's state colour (currentColor), and a Text child as its label.
///
/// Events, from UiSystem's pointer routing:
/// - onPointerDown when the button becomes held (the first pointer goes down on it);
/// - onPointerUp when it stops being held (the last pointer lifts, or it is released because it was
///   hidden, disabled or made non-interactable);
/// - onClick after onPointerUp of a pointer lifted over this same button while it can act, and on
///   click().
/// Forcing the button pressed (setForcedPressed) changes isPressed() only and fires no event.
class Button : public Control {
    ENGINE_COMPONENT(Button, Control)
public:
    /// State colours the renderer multiplies the object's Image by (RGBA 0..1).
    /// Colour while idle.
    Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Colour while pressed.
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    /// Colour while it cannot act.
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// A completed tap (see above).
    ButtonEvent onClick;
    /// The button became held.
    ButtonEvent onPointerDown;
    /// The button stopped being held.
    ButtonEvent onPointerUp;

    /// True while a pointer holds the button and it can act, or while it is forced pressed.
    bool isPressed() const;
    /// Holds the button down from code (the boost holds the throttle) until set false, whatever the
    /// pointers do; also while hidden or non-interactable. Fires no event.
    void setForcedPressed(bool pressed) { m_forcedPressed = pressed; }
    /// True while forced pressed.
    bool forcedPressed() const { return m_forcedPressed; }
    /// A completed tap from code (the scripted driver, keyboard shortcuts): runs onClick when the
    /// button can act (interactable, enabled, shown); otherwise does nothing.
    void click();
    /// The state colour: disabledColor when it cannot act, pressedColor when pressed, else normalColor.
    Vec4 currentColor() const;

protected:
    void pointerPressed(Vec2 canvasPoint, bool first) override;
    void pointerReleased(Vec2 canvasPoint, bool last, PointerRelease how) override;

private:
    bool m_forcedPressed = false;
};

} // namespace engine
