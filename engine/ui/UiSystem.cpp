/*
 * Turns touches into press, drag and release calls on controls, and works out the order in which
 * canvases and widgets are drawn. Hit testing walks that same draw list backwards, so the widget
 * on top is the first to be offered the pointer. The pointer list and each control's
 * m_pointersDown go together: hold() raises the count and release() lowers it. Control callbacks
 * may route pointers themselves, so an entry is removed or marked free before release() runs, and
 * references into the list are not trusted afterwards.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// Appends the drawn widgets of `o` and below in hierarchy order. A nested canvas is its own root.
void collect(const GameObject& o, bool isRoot, std::vector<Widget*>& out) {
    // A hidden or dying object cuts off its whole subtree, whereas a disabled widget further down
    // drops out alone and its children are still visited.
    if (!o.activeInHierarchy() || o.destroyPending()) {
        return;
    }
    // Without isRoot, the canvas the walk starts from would stop here too and list nothing.
    if (!isRoot && o.getComponent<Canvas>() != nullptr) {
        return;
    }
    for (Widget* w : o.getComponents<Widget>()) {
        if (w->enabled()) {
            out.push_back(w);
        }
    }
    for (const GameObject* child : o.children()) {
        collect(*child, false, out);
    }
}

// Where `o` sits in hierarchy order, comparable lexicographically: a parent sorts before its children
// and an earlier sibling before a later one.
std::vector<size_t> hierarchyPlace(const World& world, const GameObject& o) {
    std::vector<size_t> place;
    const GameObject* node = &o;
    for (; node->parent() != nullptr; node = node->parent()) {
        const auto& siblings = node->parent()->children();
        place.push_back(
            static_cast<size_t>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin()));
    }
    const auto& roots = world.roots();
    place.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), node) - roots.begin()));
    // Indices were gathered from the object up to its root. The second child of the third root
    // gathers {1, 2} and becomes {2, 1}, which sorts after its parent {2} and before its next
    // sibling {2, 2}.
    std::reverse(place.begin(), place.end());
    return place;
}

} // namespace

UiSystem& UiSystem::install(World& world) {
    if (UiSystem* existing = current(world)) {
        return *existing;
    }
    return *world.addSystem(std::make_unique<UiSystem>(world));
}

void UiSystem::beginFrame(World& world) {
    releaseStale();
    m_portraitCard.sync(world);
    for (const Touch& t : Input::current().touches()) {
        switch (t.phase) {
        case TouchPhase::Began:
            pointerDown(t.id, t.position);
            break;
        case TouchPhase::Moved:
            pointerMove(t.id, t.position);
            break;
        // A resting pointer is not routed, so a pressOnSlideOn control that moves beneath it is
        // not taken until the pointer moves.
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            pointerUp(t.id, t.position);
            break;
        case TouchPhase::Canceled:
            pointerCancel(t.id);
            break;
        }
    }
}

std::vector<Canvas*> UiSystem::canvases() const {
    struct Entry {
        Canvas* canvas;
        std::vector<size_t> place; ///< index among the roots, then among siblings at each level
    };
    std::vector<Entry> entries;
    for (Canvas* c : Canvas::enabledCanvases()) {
        // Canvas keeps one list that is not tied to a world, so canvases of other worlds are
        // dropped here.
        if (&c->world() != &m_world || !c->isActiveAndEnabled() || c->gameObject().destroyPending()) {
            continue;
        }
        // The place is worked out once per canvas, so the sort's comparisons need not walk the
        // hierarchy.
        entries.push_back({c, hierarchyPlace(m_world, c->gameObject())});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) {
            return a.canvas->sortOrder < b.canvas->sortOrder;
        }
        return a.place < b.place;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) {
        out.push_back(e.canvas);
    }
    return out;
}

std::vector<Widget*> UiSystem::drawList() const {
    std::vector<Widget*> out;
    for (Canvas* c : canvases()) {
        collect(c->gameObject(), true, out);
    }
    return out;
}

Widget* UiSystem::hitTest(Vec2 canvasPoint) const {
    const std::vector<Widget*> list = drawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->raycastTarget && (*it)->rect().contains(canvasPoint)) {
            return *it;
        }
    }
    return nullptr;
}

Control* UiSystem::controlAt(Vec2 canvasPoint) const {
    Widget* hit = hitTest(canvasPoint);
    if (hit == nullptr) {
        return nullptr;
    }
    if (auto* own = dynamic_cast<Control*>(hit)) {
        return own;
    }
    for (const GameObject* o = &hit->gameObject(); o != nullptr; o = o->parent()) {
        for (Control* c : o->getComponents<Control>()) {
            if (c->enabled()) {
                return c;
            }
        }
        // Tested after the object's controls, so a control on the canvas's own object still
        // counts, while one above a nested canvas is never reached.
        if (o->getComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

UiSystem::Pointer* UiSystem::find(int pointerId) {
    for (Pointer& p : m_pointers) {
        if (p.id == pointerId) {
            return &p;
        }
    }
    return nullptr;
}

const UiSystem::Pointer* UiSystem::find(int pointerId) const {
    return const_cast<UiSystem*>(this)->find(pointerId);
}

Control* UiSystem::heldBy(int pointerId) const {
    const Pointer* p = find(pointerId);
    return p && p->holding ? p->control.get() : nullptr;
}

void UiSystem::release(Control& control, Vec2 canvasPoint, PointerRelease how) {
    // Lowered before the call so the control learns whether this was its last pointer: with two
    // down, the first release leaves 1 and passes false, the second leaves 0 and passes true.
    control.m_pointersDown = std::max(0, control.m_pointersDown - 1);
    control.pointerReleased(canvasPoint, control.m_pointersDown == 0, how);
}

void UiSystem::releaseStale() {
    // Take the stale entries out before calling anything: a listener may route pointers itself.
    std::vector<Pointer> stale;
    // Free pointers stay. An entry whose control was destroyed is dropped with no release call,
    // since nothing is left to tell.
    std::erase_if(m_pointers, [&](Pointer& p) {
        Control* c = p.control.get();
        if (!p.holding || (c != nullptr && c->canAct())) {
            return false;
        }
        if (c != nullptr) {
            stale.push_back(p);
        }
        return true;
    });
    for (Pointer& p : stale) {
        // Read again because a listener run by an earlier release may have destroyed this control.
        if (Control* c = p.control.get()) {
            release(*c, p.position, PointerRelease::Canceled);
        }
    }
}

void UiSystem::pointerDown(int pointerId, Vec2 canvasPoint) {
    releaseStale();
    if (find(pointerId) != nullptr) {
        log().debug("UiSystem: pointer {} went down again without lifting; canceling its hold", pointerId);
        pointerCancel(pointerId);
    }
    // Listed before the lookup, so a press that holds nothing is still tracked and can later slide
    // onto a control.
    m_pointers.push_back({pointerId, {}, canvasPoint, false});
    Control* control = controlAt(canvasPoint);
    if (control == nullptr || !control->canAct()) {
        return; // empty canvas, a plain widget, or a control that blocks without acting: free
    }
    hold(m_pointers.back(), *control, canvasPoint);
}

void UiSystem::hold(Pointer& pointer, Control& control, Vec2 canvasPoint) {
    // The entry is filled in before pointerPressed, because a callback that routes pointers can
    // grow m_pointers and leave `pointer` dangling.
    pointer.control = &control;
    pointer.holding = true;
    ++control.m_pointersDown;
    control.pointerPressed(canvasPoint, control.m_pointersDown == 1);
}

void UiSystem::pointerMove(int pointerId, Vec2 canvasPoint) {
    releaseStale();
    Pointer* p = find(pointerId);
    if (p == nullptr) {
        return;
    }
    // Kept for a later cancel, which brings no position of its own.
    p->position = canvasPoint;
    if (p->holding) {
        Control* c = p->control.get();
        if (c == nullptr) {
            return;
        }
        // A control without releaseOnSlideOff is dragged wherever the pointer goes, and the hit
        // test is skipped for it.
        if (!c->releaseOnSlideOff || controlAt(canvasPoint) == c) {
            c->pointerDragged(canvasPoint);
            return;
        }
        // Off a control that lets go when slid off: the pointer is free from here on. Free it before
        // the release runs listeners, which may route pointers themselves.
        p->holding = false;
        p->control.reset();
        release(*c, canvasPoint, PointerRelease::Elsewhere);
        // Looked up anew, since listeners may have changed m_pointers. If they lifted this pointer
        // or gave it a control, that result stands.
        p = find(pointerId);
        if (p == nullptr || p->holding) {
            return;
        }
    }
    Control* under = controlAt(canvasPoint);
    if (under != nullptr && under->pressOnSlideOn && under->canAct()) {
        hold(*p, *under, canvasPoint);
    }
}

void UiSystem::pointerUp(int pointerId, Vec2 canvasPoint) {
    releaseStale();
    Pointer* p = find(pointerId);
    if (p == nullptr) {
        log().debug("UiSystem: pointer {} lifted but was not down", pointerId);
        return;
    }
    // Copied out first, because the erase below invalidates `p`.
    Ref<Control> held = p->holding ? p->control : Ref<Control>();
    std::erase_if(m_pointers, [&](const Pointer& q) { return q.id == pointerId; });
    Control* c = held.get();
    if (c == nullptr) {
        return; // a free pointer lifted, or its control is gone
    }
    const bool over = controlAt(canvasPoint) == c && c->canAct();
    release(*c, canvasPoint, over ? PointerRelease::Over : PointerRelease::Elsewhere);
}

void UiSystem::pointerCancel(int pointerId) {
    Pointer* p = find(pointerId);
    if (p == nullptr) {
        return;
    }
    const Pointer taken = *p;
    std::erase_if(m_pointers, [&](const Pointer& q) { return q.id == pointerId; });
    if (Control* c = taken.holding ? taken.control.get() : nullptr) {
        release(*c, taken.position, PointerRelease::Canceled);
    }
}

void UiSystem::cancelAll() {
    std::vector<Pointer> taken;
    // Emptying the member first keeps the loop off a list that callbacks may change; a pointer
    // that goes down during these releases lands in the new list and is not canceled.
    taken.swap(m_pointers);
    for (Pointer& p : taken) {
        if (Control* c = p.holding ? p.control.get() : nullptr) {
            release(*c, p.position, PointerRelease::Canceled);
        }
    }
}

} // namespace engine
