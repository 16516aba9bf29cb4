#pragma once
// An on/off switch (sound, music, vibration).
#include "engine/ui/Control.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A switch that flips when tapped (a pointer lifted over it while it can act). Its look is usually an
/// Image on the same object plus a checkmark child object shown only while on.
class Toggle : public Control {
    ENGINE_COMPONENT(Toggle, Control)
public:
    /// Called with the new state whenever it changes through setIsOn, a tap or click().
    ValueEvent<bool> onValueChanged;
    /// Optional object shown while on and hidden while off (kept in step on every change and when the
    /// toggle is enabled).
    Ref<GameObject> checkmark;

    /// The state.
    bool isOn() const { return m_isOn; }
    /// Sets the state; fires onValueChanged only when it changes.
    void setIsOn(bool on);
    /// Sets the state without firing onValueChanged (loading saved settings).
    void setIsOnWithoutNotify(bool on);
    /// A tap from code: flips the state when the toggle can act.
    void click();

    /// Puts the checkmark in step with the state.
    void onEnable() override;

protected:
    void pointerReleased(Vec2 canvasPoint, bool last, PointerRelease how) override;

private:
    void showCheckmark();

    bool m_isOn = false;
};

} // namespace engine
