#pragma once
// Routes pointers (mouse, touches, the scripted driver) to the interface and orders it for drawing.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Control.h"
#include "engine/ui/PortraitCard.h"

#include <vector>

namespace engine {

class Canvas;
class Widget;

/// The interface's pointer router, one per world (add it with install()). In beginFrame it reads
/// Input::current()'s touches (the mouse is touch 0; positions are canvas pixels) and routes them:
/// Began → pointerDown, Moved → pointerMove, Ended → pointerUp, Canceled → pointerCancel. Tests and
/// the scripted driver may call the pointer functions directly instead.
///
/// Each pointer id is independent, so a thumb can hold the throttle while another steers and a third
/// taps the boost. A pointer that goes down on a control holds it until it lifts, wherever it moves,
/// unless the control has releaseOnSlideOff: then moving off it lets go, and the pointer is down but
/// free. A free pointer (also one that went down on no control) takes hold of a control with
/// pressOnSlideOn when it moves onto it, and of no other. A held control that is destroyed is
/// forgotten with its pointer; one that is hidden, disabled or made non-interactable is released
/// (PointerRelease::Canceled) at the start of the next frame or pointer call, whichever comes first,
/// and its pointer is forgotten too (it presses nothing more until it goes down again).
class UiSystem final : public WorldSystem {
public:
    /// Routes pointers over `world`'s canvases; the world must outlive it (it owns it).
    explicit UiSystem(World& world) : m_world(world) {}

    /// The world's UiSystem, or null when none was added.
    static UiSystem* current(World& world) { return world.system<UiSystem>(); }
    /// The world's UiSystem, adding one first when there is none.
    static UiSystem& install(World& world);

    /// Step 1 of the frame: releases stale holds, puts the portrait card up or down (so a press on a
    /// portrait screen lands on the card), then routes this frame's touches from Input.
    void beginFrame(World& world) override;

    /// The "turn your phone" card this world shows while the screen is portrait.
    const PortraitCard& portraitCard() const { return m_portraitCard; }

    /// The topmost widget under `canvasPoint` (the last in drawList() whose rect contains it) among
    /// raycast targets; null over empty canvas.
    Widget* hitTest(Vec2 canvasPoint) const;
    /// The control a pointer going down at `canvasPoint` would hold: the nearest enabled Control on
    /// the hit widget's object or above it, up to its canvas. It may be unable to act (then the
    /// pointer is blocked and nothing happens). Null when the hit widget belongs to no control.
    Control* controlAt(Vec2 canvasPoint) const;

    /// A pointer went down: the control under it (if it can act) becomes held by this pointer; else
    /// the pointer is down and free. A pointer id already down is first canceled (its lift was lost).
    void pointerDown(int pointerId, Vec2 canvasPoint);
    /// A pointer moved: drags the control it holds (sliders, the wheel), lets go of one with
    /// releaseOnSlideOff that it left, and, free, takes a pressOnSlideOn control it is now over (in
    /// the same move, so a thumb slides from one steering button onto the other). Ids not down are
    /// ignored.
    void pointerMove(int pointerId, Vec2 canvasPoint);
    /// A pointer lifted: releases its control, as a completed tap when lifted over that same control
    /// and it can still act. Ids not down are ignored.
    void pointerUp(int pointerId, Vec2 canvasPoint);
    /// A pointer was taken away (focus lost): releases its control without a tap.
    void pointerCancel(int pointerId);
    /// Cancels every pointer.
    void cancelAll();

    /// True while `pointerId` holds a control.
    bool isHolding(int pointerId) const { return heldBy(pointerId) != nullptr; }
    /// The control `pointerId` holds, or null.
    Control* heldBy(int pointerId) const;

    /// Every drawn widget in draw order (first drawn first, so the last is on top): enabled canvases
    /// on shown objects sorted by sortOrder (ties in hierarchy order), each one's enabled widgets on
    /// shown objects in hierarchy order, depth first, skipping subtrees that have their own Canvas
    /// (they are drawn with that canvas). Plain Widgets, Buttons, Toggles and Sliders are listed too;
    /// the renderer draws the Images, RawImages and Texts among them.
    std::vector<Widget*> drawList() const;
    /// Enabled canvases on shown objects, in draw order.
    std::vector<Canvas*> canvases() const;

private:
    struct Pointer {
        int id = 0;
        Ref<Control> control;
        Vec2 position{0.0f};
        /// False for a free pointer (down, holding nothing); true while it holds `control`, which
        /// reads null once that control is destroyed.
        bool holding = false;
    };

    Pointer* find(int pointerId);
    const Pointer* find(int pointerId) const;
    void releaseStale();
    void release(Control& control, Vec2 canvasPoint, PointerRelease how);
    void hold(Pointer& pointer, Control& control, Vec2 canvasPoint);

    World& m_world;
    PortraitCard m_portraitCard;
    std::vector<Pointer>
        m_pointers; ///< pointers down (holding a control or free), in the order they went down
};

} // namespace engine
