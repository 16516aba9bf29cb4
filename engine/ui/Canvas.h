#pragma once
// The root of an interface tree and the mapping from the reference canvas to the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

/// Marks an object as the root of an interface: every Widget below it (up to a nested Canvas) is
/// laid out on a reference canvas of 1280 × 720 pixels and drawn over the 3D view.
///
/// Scaling rule (one for the whole process): the reference canvas is scaled by the largest factor at
/// which all of it fits on the screen (the smaller of width / 1280 and height / 720) and centred. The
/// canvas then reaches past the reference rect in the other direction: on a screen wider than 16:9
/// it is wider than 1280 (at 20:9, 1600 × 720 from x = -160), on a narrower one taller than 720 (at
/// 4:3, 1280 × 960 from y = -120); nothing of the reference rect is ever cut off. visibleRect() is the
/// whole canvas the screen shows, and widgets keep to its edges (see Widget::followScreenEdges).
/// safeRect() is the part the device's notch and rounded corners leave (DeviceServices safe-area
/// insets); controls that follow the edges stay inside it.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas, Component)
public:
    /// Size of the reference canvas in canvas pixels.
    static constexpr Vec2 kReferenceSize{1280.0f, 720.0f};

    /// Draw order between canvases: higher draws on top (and is hit first). Ties keep hierarchy order.
    int sortOrder = 0;

    /// The whole reference canvas: (0, 0, 1280, 720).
    static Rect referenceRect() { return {0.0f, 0.0f, kReferenceSize.x, kReferenceSize.y}; }

    /// Sets the screen (window drawable) size in pixels, process-wide; the window code calls it on
    /// start and on every resize. A size that is not positive and finite is logged and ignored.
    static void setScreenSize(Vec2 pixels);
    /// The screen size in pixels; 1280 × 720 until set.
    static Vec2 screenSize();
    /// Screen pixels per canvas pixel: the smaller of screen width / 1280 and screen height / 720.
    static float scaleFactor();
    /// Canvas pixels (y down) to screen pixels (y down, from the screen's top-left).
    static Vec2 canvasToScreen(Vec2 canvasPoint);
    /// Screen pixels to canvas pixels; the inverse of canvasToScreen. Points beyond the reference
    /// rect (the sides of a wide screen, the top and bottom of a tall one) map outside 0..1280 × 0..720.
    static Vec2 screenToCanvas(Vec2 screenPoint);
    /// The part of canvas space that the screen shows: the reference rect grown to the screen's shape.
    static Rect visibleRect();
    /// visibleRect() less the device's safe-area insets (DeviceServices::current(), screen pixels turned
    /// into canvas pixels). Insets that meet or cross leave a rect of no width or height at their
    /// meeting point rather than a negative one.
    static Rect safeRect();
    /// True when the screen is taller than wide: the interface is made for landscape and shows a card
    /// asking to turn the phone instead (see PortraitCard).
    static bool isPortrait();

    /// Every canvas that is enabled on a shown object, in every world, in no particular order (UiSystem
    /// sorts them). Kept by the canvases themselves so finding them never walks the scene.
    static const std::vector<Canvas*>& enabledCanvases();

    /// Canvases add themselves to enabledCanvases() while enabled on a shown object.
    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
