#include "engine/ui/Widget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace engine {

ENGINE_REFLECT(Widget) {
    r.field("anchor", &Widget::anchor);
    r.field("position", &Widget::position);
    r.field("size", &Widget::size);
    r.field("pivot", &Widget::pivot);
    r.field("raycastTarget", &Widget::raycastTarget);
    r.field("rotation", &Widget::rotation);
}

Rect Widget::rect() const {
    Rect parent = Canvas::referenceRect();
    // A canvas on this very object makes it a root: it measures from the canvas however deep it sits.
    if (gameObject().getComponent<Canvas>() == nullptr) {
        for (const GameObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
            if (const Widget* w = o->getComponent<Widget>()) {
                parent = w->rect();
                break;
            }
            if (o->getComponent<Canvas>() != nullptr) {
                break;
            }
        }
    }
    return {parent.x + anchor.x * parent.w + position.x - pivot.x * size.x,
            parent.y + anchor.y * parent.h + position.y - pivot.y * size.y, size.x, size.y};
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
