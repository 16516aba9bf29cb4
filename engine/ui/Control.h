#pragma once
// What the interactive widgets (Button, Toggle, Slider) share: the interactable flag and the pointers
// holding them.
#include "engine/ui/Widget.h"

namespace engine {

/// How a pointer let go of the control it went down on.
enum class PointerRelease {
    Over,      ///< lifted over the same control, which can still act: a completed tap
    Elsewhere, ///< lifted somewhere else (or over it once it could no longer act)
    Canceled,  ///< taken away: the touch was canceled, or the control was hidden, disabled or made
               ///< non-interactable while held
};

/// An interface control that pointers act on. UiSystem routes pointers to it: a pointer that goes down
/// over it (or over a widget below it in the hierarchy, such as its label) holds it until the pointer
/// lifts, wherever the pointer moves meanwhile, unless the control lets go of a pointer that slides
/// off it (releaseOnSlideOff). A control that cannot act (not interactable, disabled or hidden) still
/// stops pointers, so nothing beneath it reacts, but does nothing itself.
class Control : public Widget {
    ENGINE_COMPONENT(Control, Widget)
public:
    /// False: the control ignores pointers (and click()) but still blocks them; a Button draws in its
    /// disabled colour. Game code writes it directly. Pointers holding it are released (Canceled) at
    /// the start of the next frame or pointer event.
    bool interactable = true;
    /// True: a pointer holding the control that moves off it lets go (PointerRelease::Elsewhere), as a
    /// thumb sliding off a pedal lifts the pedal. False (menus, sliders, the steering wheel): the
    /// pointer holds it wherever it moves until it lifts.
    bool releaseOnSlideOff = false;
    /// True: a pointer that is down but holds nothing (it went down on no control, or slid off one)
    /// takes hold of the control when it moves onto it, as a steering thumb rocks from left to right
    /// without lifting. False: only a pointer going down on the control presses it.
    bool pressOnSlideOn = false;

    /// Interactable, enabled and shown in the hierarchy.
    bool canAct() const { return interactable && isActiveAndEnabled(); }
    /// Number of pointers currently holding this control (as UiSystem last routed them).
    int pointersDown() const { return m_pointersDown; }

protected:
    friend class UiSystem;
    /// A pointer went down on the control (which can act). `first`: no other pointer held it.
    virtual void pointerPressed(Vec2 canvasPoint, bool first) {
        (void)canvasPoint;
        (void)first;
    }
    /// A pointer holding the control moved to `canvasPoint`.
    virtual void pointerDragged(Vec2 canvasPoint) { (void)canvasPoint; }
    /// A pointer holding the control let go. `last`: no other pointer holds it now.
    virtual void pointerReleased(Vec2 canvasPoint, bool last, PointerRelease how) {
        (void)canvasPoint;
        (void)last;
        (void)how;
    }

private:
    int m_pointersDown = 0;
};

} // namespace engine
