#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The window's drawable size. One window per process, so one value for every canvas and world.
Vec2 g_screenSize = Canvas::kReferenceSize;

// Screen pixels left of and above the scaled reference rect: the bands a screen wider or taller
// than 16:9 has around it (zero on the other axis).
Vec2 bands() {
    return (g_screenSize - Canvas::kReferenceSize * Canvas::scaleFactor()) * 0.5f;
}

std::vector<Canvas*>& enabledList() {
    static std::vector<Canvas*> list;
    return list;
}

void forget(Canvas* c) {
    std::erase(enabledList(), c);
}

} // namespace

ENGINE_REFLECT(Canvas) {
    r.field("sortOrder", &Canvas::sortOrder);
}

void Canvas::setScreenSize(Vec2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x <= 0.0f || pixels.y <= 0.0f) {
        log().warn("Canvas::setScreenSize: ignoring screen size {}x{}; keeping {}x{}", pixels.x, pixels.y,
                   g_screenSize.x, g_screenSize.y);
        return;
    }
    g_screenSize = pixels;
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return enabledList();
}

// The destructor also forgets the canvas: whatever path frees it, the list never dangles.
Canvas::~Canvas() {
    forget(this);
}

void Canvas::onEnable() {
    if (std::find(enabledList().begin(), enabledList().end(), this) == enabledList().end()) {
        enabledList().push_back(this);
    }
}

void Canvas::onDisable() {
    forget(this);
}

Vec2 Canvas::screenSize() {
    return g_screenSize;
}

float Canvas::scaleFactor() {
    return std::min(g_screenSize.x / kReferenceSize.x, g_screenSize.y / kReferenceSize.y);
}

Vec2 Canvas::canvasToScreen(Vec2 canvasPoint) {
    return canvasPoint * scaleFactor() + bands();
}

Vec2 Canvas::screenToCanvas(Vec2 screenPoint) {
    return (screenPoint - bands()) / scaleFactor();
}

Rect Canvas::visibleRect() {
    const Vec2 topLeft = screenToCanvas({0.0f, 0.0f});
    const Vec2 bottomRight = screenToCanvas(g_screenSize);
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

Rect Canvas::safeRect() {
    const Rect visible = visibleRect();
    const SafeAreaInsets insets = DeviceServices::current().safeAreaInsets();
    const float scale = scaleFactor();
    float left = visible.x + insets.left / scale;
    float right = visible.x + visible.w - insets.right / scale;
    float top = visible.y + insets.top / scale;
    float bottom = visible.y + visible.h - insets.bottom / scale;
    if (left > right) {
        left = right = (left + right) * 0.5f;
    }
    if (top > bottom) {
        top = bottom = (top + bottom) * 0.5f;
    }
    return {left, top, right - left, bottom - top};
}

bool Canvas::isPortrait() {
    return g_screenSize.y > g_screenSize.x;
}

} // namespace engine
