#include "engine/ui/Widget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <algorithm>

namespace engine {

ENGINE_REFLECT(Widget) {
    r.field("anchor", &Widget::anchor);
    r.field("position", &Widget::position);
    r.field("size", &Widget::size);
    r.field("pivot", &Widget::pivot);
    r.field("raycastTarget", &Widget::raycastTarget);
    r.field("followScreenEdges", &Widget::followScreenEdges);
}

namespace {

/// One axis of a rect: from `lo` to `hi`.
struct Span {
    float lo;
    float hi;
};

/// Where a child's reference span `ref` lands on one axis, given its parent's reference span, actual
/// span and safe span, and whether the parent grows on this axis. Sets `grows` when the child
/// stretches with it.
Span placeOnAxis(Span ref, Span parentRef, Span parentActual, Span parentSafe, bool parentGrows,
                 bool& grows) {
    grows = false;
    if (!parentGrows) {
        const float shift = parentActual.lo - parentRef.lo;
        return {ref.lo + shift, ref.hi + shift};
    }
    // Half a canvas pixel of slack: builders write the edges as whole numbers.
    constexpr float kEdge = 0.5f;
    if (ref.lo <= parentRef.lo + kEdge && ref.hi >= parentRef.hi - kEdge) {
        grows = true;
        return {parentActual.lo + (ref.lo - parentRef.lo), parentActual.hi + (ref.hi - parentRef.hi)};
    }
    const float length = parentRef.hi - parentRef.lo;
    const float at = length > 0.0f ? ((ref.lo + ref.hi) * 0.5f - parentRef.lo) / length : 0.5f;
    float shift = 0.0f;
    if (at < 1.0f / 3.0f) {
        shift = parentSafe.lo - parentRef.lo;
    } else if (at > 2.0f / 3.0f) {
        shift = parentSafe.hi - parentRef.hi;
    } else {
        shift = (parentSafe.lo + parentSafe.hi - parentRef.lo - parentRef.hi) * 0.5f;
    }
    return {ref.lo + shift, ref.hi + shift};
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::max(x0, std::min(a.x + a.w, b.x + b.w));
    const float y1 = std::max(y0, std::min(a.y + a.h, b.y + b.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

Widget::Placement Widget::place() const {
    // The canvas itself grows with the screen on both axes.
    Placement parent{Canvas::visibleRect(), Canvas::referenceRect(), Canvas::safeRect(), true, true};
    // A canvas on this very object makes it a root: it measures from the canvas however deep it sits.
    if (gameObject().getComponent<Canvas>() == nullptr) {
        for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
            if (const Widget* w = o->getComponent<Widget>()) {
                parent = w->place();
                break;
            }
            if (o->getComponent<Canvas>() != nullptr) {
                break;
            }
        }
    }
    const Rect& pr = parent.reference;
    const Rect ref{pr.x + anchor.x * pr.w + position.x - pivot.x * size.x,
                   pr.y + anchor.y * pr.h + position.y - pivot.y * size.y, size.x, size.y};
    const Rect& pa = parent.actual;
    const Rect& ps = parent.safe;
    Placement out;
    out.reference = ref;
    if (!followScreenEdges) {
        out.actual = {pa.x + anchor.x * pa.w + position.x - pivot.x * size.x,
                      pa.y + anchor.y * pa.h + position.y - pivot.y * size.y, size.x, size.y};
        out.safe = intersection(out.actual, ps);
        return out;
    }
    const Span x = placeOnAxis({ref.x, ref.x + ref.w}, {pr.x, pr.x + pr.w}, {pa.x, pa.x + pa.w},
                               {ps.x, ps.x + ps.w}, parent.growsX, out.growsX);
    const Span y = placeOnAxis({ref.y, ref.y + ref.h}, {pr.y, pr.y + pr.h}, {pa.y, pa.y + pa.h},
                               {ps.y, ps.y + ps.h}, parent.growsY, out.growsY);
    out.actual = {x.lo, y.lo, x.hi - x.lo, y.hi - y.lo};
    out.safe = intersection(out.actual, ps);
    return out;
}

Rect Widget::rect() const {
    return place().actual;
}

Rect Widget::referenceRect() const {
    return place().reference;
}

void Widget::setLocalRect(const Rect& local) {
    anchor = {0.0f, 0.0f};
    pivot = {0.0f, 0.0f};
    position = {local.x, local.y};
    size = {local.w, local.h};
}

Canvas* Widget::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

Vec4 Widget::tint() const {
    if (dynamic_cast<const Image*>(this) == nullptr && dynamic_cast<const RawImage*>(this) == nullptr) {
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    const Button* button = gameObject().getComponent<Button>();
    return button ? button->currentColor() : Vec4{1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace engine
