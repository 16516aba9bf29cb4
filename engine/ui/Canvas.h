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
/// Scaling rule (one for the whole process): the reference canvas is scaled by screen height / 720,
/// so it always fills the screen's height, and it is centred horizontally. On a screen wider than
/// 16:9 empty bands are left at the sides (the 3D view shows through); on a narrower one the sides
/// of the canvas are cut off equally. visibleRect() tells which part of the canvas is on screen.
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
    /// Screen pixels per canvas pixel: screen height / 720.
    static float scaleFactor();
    /// Canvas pixels (y down) to screen pixels (y down, from the screen's top-left).
    static Vec2 canvasToScreen(Vec2 canvasPoint);
    /// Screen pixels to canvas pixels; the inverse of canvasToScreen. Points in the side bands map
    /// outside 0..1280.
    static Vec2 screenToCanvas(Vec2 screenPoint);
    /// The part of canvas space that the screen shows (wider than the reference rect on wide screens).
    static Rect visibleRect();

    /// Every canvas that is enabled on a shown object, in every world, in no particular order (UiSystem
    /// sorts them). Kept by the canvases themselves so finding them never walks the scene.
    static const std::vector<Canvas*>& enabledCanvases();

    /// Canvases add themselves to enabledCanvases() while enabled on a shown object.
    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
