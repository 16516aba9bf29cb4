#pragma once
// A rectangle of the interface: the base of everything drawn or touched on a canvas.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

/// A rectangle on the reference canvas (1280 × 720 canvas pixels, y DOWN from the top-left corner,
/// as on a screen).
///
/// Placement: `anchor` picks a point of the parent rect as a fraction of it ((0, 0) its top-left,
/// (1, 1) its bottom-right, (0.5, 0.5) its centre); `position` is the offset in canvas pixels from
/// that point to this widget's pivot; `pivot` picks the point of this widget's own rect that sits
/// there (same fractions); `size` is its width and height. So
///   rect.x = parent.x + anchor.x * parent.w + position.x - pivot.x * size.x   (and likewise for y).
/// The parent rect is that of the nearest widget on an object above this one (objects without a
/// widget are passed through); a widget with none below its canvas measures from the canvas rect
/// (0, 0, 1280, 720). That is the reference layout: exactly where the widget sits on a 16:9 screen.
///
/// Screen shapes: on any other screen the canvas grows past the reference rect (Canvas::visibleRect)
/// and widgets with followScreenEdges (the default) keep to its edges. A widget whose parent grows
/// with the screen (the canvas itself, or a widget stretched across it) looks at where its reference
/// rect lies in the parent's reference rect, on each axis on its own:
///   - spanning the whole of it (from edge to edge): it stretches with the parent, keeping its
///     overhang past each edge (a backdrop fills the screen, a full-width bar stays full-width);
///   - centre in the first third: it keeps its distance from the parent's left (top) edge;
///   - centre in the last third: it keeps its distance from the right (bottom) edge;
///   - otherwise it stays centred (cards and dialogues).
/// The point looked at is the rect's centre, except across for left- or right-aligned text (its
/// left or right edge: where its words are). Three or more siblings of one size in a row (the same
/// top) or a column (the same left) are a group: a row of tiles, cards or buttons, or a grid's rows
/// and columns. A group is placed as one rect spanning its members, so it is never torn apart. A
/// widget lying wholly on a larger sibling (a lock drawn over its card) goes where that sibling
/// goes, on each axis the sibling does not stretch along.
/// Edges here are those of the safe area (Canvas::safeRect) within the parent, except for stretched
/// widgets, which reach the parent's own edges (a backdrop goes under the notch; what sits on it does
/// not). A widget whose parent does not grow moves with its parent as in the reference layout. So
/// builders lay out on the 1280 × 720 reference and every screen shape follows. Widgets a component
/// places itself each frame in screen terms (markers over the 3D view) turn followScreenEdges off and
/// then sit where the formula above puts them from the parent's actual rect.
///
/// When an object has several widgets (an Image and a Button), each keeps its own
/// rectangle; the builders give them the same one, and children measure from the first.
///
/// Drawing: a widget is drawn when its component is enabled, its object is shown in the hierarchy and
/// it lies under an enabled Canvas. Order: canvases by sortOrder, then hierarchy order depth first
/// (a later sibling and a child draw on top; widgets of one object in the order they were added).
/// See UiSystem::drawList.
class Widget : public Component {
    ENGINE_COMPONENT(Widget, Component)
public:
    /// Point of the parent rect that `position` is measured from, 0..1 on each axis.
    Vec2 anchor{0.5f, 0.5f};
    /// Offset of the pivot from the anchor point, canvas pixels, y down.
    Vec2 position{0.0f, 0.0f};
    /// Width and height, canvas pixels.
    Vec2 size{100.0f, 100.0f};
    /// Point of this rect placed at the anchor + position, 0..1 on each axis.
    Vec2 pivot{0.5f, 0.5f};
    /// Whether pointers hit this widget (and are stopped by it). Labels usually turn it off.
    bool raycastTarget = true;
    /// Whether this widget keeps to the screen's edges when its parent grows with the screen (see the
    /// class comment); off, it sits at its anchor formula measured from the parent's actual rect.
    bool followScreenEdges = true;
    /// Turn of the drawn picture about the rect's centre, degrees, positive clockwise on screen. Drawing
    /// only: layout, children and hit tests keep the unturned rect (the steering wheel turns its face).
    float rotation = 0.0f;

    /// This widget's rectangle in canvas space, computed through the parent widgets for the current
    /// screen shape and safe area.
    Rect rect() const;
    /// Where this widget sits in the reference layout (a 16:9 screen without insets); rect() there.
    Rect referenceRect() const;
    /// Places the widget so that rect() is `local` offset by the parent rect's top-left corner:
    /// anchor and pivot at (0, 0), position (x, y), size (w, h). The builders use it.
    void setLocalRect(const Rect& local);
    /// The nearest Canvas on this object or above it, or null (then the widget is not drawn).
    Canvas* canvas() const;
    /// Colour multiplier the renderer applies on top of the widget's own colour: an Image or RawImage
    /// on an object that has a Button is tinted by the button's state colour (Button::currentColor);
    /// everything else is white.
    Vec4 tint() const;

private:
    /// A widget's place for the current screen and in the reference layout, and what its children
    /// measure from.
    struct Placement {
        Rect actual;         ///< rect()
        Rect reference;      ///< referenceRect()
        Rect safe;           ///< the part of `actual` inside the canvas's safe rect
        bool growsX = false; ///< stretched across a parent that grows with the screen, horizontally
        bool growsY = false; ///< the same, vertically
    };
    Placement place() const;

protected:
    /// The point of this rect, as a fraction of its width, whose place on the parent's reference
    /// rect decides which edge it keeps to across: its centre (0.5) unless a kind says otherwise.
    virtual float edgeFocusX() const { return 0.5f; }
};

} // namespace engine
