#include "engine/ui/Widget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(Widget) {
    r.field("anchor", &Widget::anchor);
    r.field("position", &Widget::position);
    r.field("size", &Widget::size);
    r.field("pivot", &Widget::pivot);
    r.field("raycastTarget", &Widget::raycastTarget);
    r.field("followScreenEdges", &Widget::followScreenEdges);
    r.field("rotation", &Widget::rotation);
}

namespace {

/// One axis of a rect: from `lo` to `hi`.
struct Span {
    float lo;
    float hi;
};

/// Where a child's reference span `ref` lands on one axis, given its parent's reference span, actual
/// span and safe span, and whether the parent grows on this axis. `group` is the span that decides
/// the edge kept to (the child's own, or that of the row or column it belongs to) and `focus` the
/// point of it looked at (a fraction of it). Sets `grows` when the child stretches with the parent.
Span placeOnAxis(Span ref, Span group, float focus, Span parentRef, Span parentActual, Span parentSafe,
                 bool parentGrows, bool& grows) {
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
    const float point = group.lo + focus * (group.hi - group.lo);
    const float at = length > 0.0f ? (point - parentRef.lo) / length : 0.5f;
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

/// `w`'s rect on its parent's reference rect `parentRef`.
Rect referencePlace(const Widget& w, const Rect& parentRef) {
    return {parentRef.x + w.anchor.x * parentRef.w + w.position.x - w.pivot.x * w.size.x,
            parentRef.y + w.anchor.y * parentRef.h + w.position.y - w.pivot.y * w.size.y, w.size.x, w.size.y};
}

/// Siblings of one size in a line: fewer than this many are placed one by one.
constexpr int kGroupSize = 3;

/// The spans of the row and the column `self` (reference rect `ref`) belongs to among the widgets
/// of its object's siblings: those of its size with its top (a row) or its left (a column). A line
/// of fewer than kGroupSize leaves the widget's own span.
void lineSpans(const GameObject& self, const Rect& ref, const Rect& parentRef, Span& row, Span& column) {
    row = {ref.x, ref.x + ref.w};
    column = {ref.y, ref.y + ref.h};
    const GameObject* holder = self.parent();
    if (holder == nullptr) {
        return;
    }
    // Builders write whole numbers; a hair of slack still tells sizes and lines apart.
    constexpr float kSame = 0.5f;
    int inRow = 0;
    int inColumn = 0;
    Span rowSpan = row;
    Span columnSpan = column;
    for (const GameObject* sibling : holder->children()) {
        const Widget* w = sibling->getComponent<Widget>();
        if (w == nullptr || sibling->getComponent<Canvas>() != nullptr || !w->followScreenEdges) {
            continue;
        }
        const Rect r = referencePlace(*w, parentRef);
        if (std::abs(r.w - ref.w) > kSame || std::abs(r.h - ref.h) > kSame) {
            continue;
        }
        if (std::abs(r.y - ref.y) <= kSame) {
            ++inRow;
            rowSpan = {std::min(rowSpan.lo, r.x), std::max(rowSpan.hi, r.x + r.w)};
        }
        if (std::abs(r.x - ref.x) <= kSame) {
            ++inColumn;
            columnSpan = {std::min(columnSpan.lo, r.y), std::max(columnSpan.hi, r.y + r.h)};
        }
    }
    if (inRow >= kGroupSize) {
        row = rowSpan;
    }
    if (inColumn >= kGroupSize) {
        column = columnSpan;
    }
}

/// The smallest widget of `self`'s object's siblings whose reference rect holds `ref` wholly and is
/// larger: the card a lock or a badge is drawn over. Null when none does.
const Widget* holderOf(const GameObject& self, const Rect& ref, const Rect& parentRef) {
    const GameObject* holder = self.parent();
    if (holder == nullptr) {
        return nullptr;
    }
    const Widget* best = nullptr;
    float bestArea = 0.0f;
    for (const GameObject* sibling : holder->children()) {
        const Widget* w = sibling == &self ? nullptr : sibling->getComponent<Widget>();
        if (w == nullptr || sibling->getComponent<Canvas>() != nullptr || !w->followScreenEdges) {
            continue;
        }
        const Rect r = referencePlace(*w, parentRef);
        const float area = r.w * r.h;
        const bool holds =
            r.x <= ref.x && r.y <= ref.y && r.x + r.w >= ref.x + ref.w && r.y + r.h >= ref.y + ref.h;
        if (holds && area > ref.w * ref.h && (best == nullptr || area < bestArea)) {
            best = w;
            bestArea = area;
        }
    }
    return best;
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
    const Rect ref = referencePlace(*this, pr);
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
    Span row{ref.x, ref.x + ref.w};
    Span column{ref.y, ref.y + ref.h};
    if (parent.growsX || parent.growsY) {
        lineSpans(gameObject(), ref, pr, row, column);
    }
    // A row is placed as one, looked at by its middle; a lone widget by its own focus point.
    const float focusX = row.hi - row.lo > ref.w + 0.5f ? 0.5f : edgeFocusX();
    const Span x = placeOnAxis({ref.x, ref.x + ref.w}, row, focusX, {pr.x, pr.x + pr.w}, {pa.x, pa.x + pa.w},
                               {ps.x, ps.x + ps.w}, parent.growsX, out.growsX);
    const Span y = placeOnAxis({ref.y, ref.y + ref.h}, column, 0.5f, {pr.y, pr.y + pr.h}, {pa.y, pa.y + pa.h},
                               {ps.y, ps.y + ps.h}, parent.growsY, out.growsY);
    out.actual = {x.lo, y.lo, x.hi - x.lo, y.hi - y.lo};
    // Drawn over a sibling (a lock over its card): it goes where that sibling goes, on each axis
    // the sibling does not stretch along (a button over a full-width bar still keeps to its end).
    if (parent.growsX || parent.growsY) {
        if (const Widget* holder = holderOf(gameObject(), ref, pr)) {
            const Placement h = holder->place();
            if (!h.growsX) {
                out.actual.x = ref.x + (h.actual.x - h.reference.x);
                out.actual.w = ref.w;
                out.growsX = false;
            }
            if (!h.growsY) {
                out.actual.y = ref.y + (h.actual.y - h.reference.y);
                out.actual.h = ref.h;
                out.growsY = false;
            }
        }
    }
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
