/*
 * Builds interface objects from code: an object is created under a parent, given its widget, and
 * has its fields filled in before it is returned. Button, toggle and slider start as a panel whose
 * Image is their look, and the control is added to that same object. Labels, checkmarks, fills and
 * handles become children, with rects measured from the parent's corner.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

GameObject* makeUiObject(World& world, UiParent parent, std::string name) {
    // A missing parent is only logged and the object is still made; the name is logged before it
    // is moved away below.
    if (parent.object == nullptr) {
        log().warn("UI builder: '{}' has no parent; it is made at the root and drawn on no canvas", name);
    }
    return world.createObject(std::move(name), parent.object);
}

Canvas* makeCanvas(World& world, std::string name, int sortOrder) {
    World::ConstructionScope scope(world);
    Canvas* canvas = world.createObject(std::move(name))->addComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    return canvas;
}

Image* makePanel(World& world, UiParent parent, std::string name, const Rect& rect, Vec4 colour) {
    // An image without a picture draws as plain colour, which is all a panel is.
    return makeImage(world, parent, std::move(name), rect, nullptr, colour);
}

Image* makeImage(World& world, UiParent parent, std::string name, const Rect& rect,
                 std::shared_ptr<Picture> picture, Vec4 colour) {
    World::ConstructionScope scope(world);
    Image* image = makeWidget<Image>(world, parent, std::move(name), rect);
    image->picture = std::move(picture);
    image->color = colour;
    return image;
}

RawImage* makeRawImage(World& world, UiParent parent, std::string name, const Rect& rect,
                       std::shared_ptr<Picture> texture, Vec4 colour) {
    World::ConstructionScope scope(world);
    RawImage* raw = makeWidget<RawImage>(world, parent, std::move(name), rect);
    raw->texture = std::move(texture);
    raw->color = colour;
    return raw;
}

Text* makeText(World& world, UiParent parent, std::string name, const Rect& rect, std::string text,
               int fontSize, Vec4 colour, TextAlign align) {
    World::ConstructionScope scope(world);
    Text* label = makeWidget<Text>(world, parent, std::move(name), rect);
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = colour;
    label->align = align;
    // Keeps text from being hit by pointers itself, so it does not get in the way of what it is
    // drawn over.
    label->raycastTarget = false;
    return label;
}

Button* makeButton(World& world, UiParent parent, std::string name, const Rect& rect, std::string label,
                   Vec4 colour) {
    World::ConstructionScope scope(world);
    Image* look = makePanel(world, parent, std::move(name), rect, colour);
    Button* button = look->gameObject().addComponent<Button>();
    // The button is a widget in its own right beside the Image, with its own layout, so it needs
    // the same rect.
    button->setLocalRect(rect);
    // An empty label creates no Text child, so labelOf() finds none on a freshly made button of
    // this kind.
    if (!label.empty()) {
        makeText(world, look, "Label", {0.0f, 0.0f, rect.w, rect.h}, std::move(label));
    }
    return button;
}

Toggle* makeToggle(World& world, UiParent parent, std::string name, const Rect& rect, bool isOn, Vec4 colour,
                   Vec4 checkColour) {
    World::ConstructionScope scope(world);
    Image* look = makePanel(world, parent, std::move(name), rect, colour);
    Toggle* toggle = look->gameObject().addComponent<Toggle>();
    toggle->setLocalRect(rect);
    // A fifth of the shorter side keeps the border even: a 60 by 40 toggle has a margin of 8 and a
    // 44 by 24 mark.
    const float margin = std::min(rect.w, rect.h) * 0.2f;
    Image* mark =
        makePanel(world, look, "Checkmark", Rect{0.0f, 0.0f, rect.w, rect.h}.inset(margin), checkColour);
    mark->raycastTarget = false;
    toggle->checkmark = &mark->gameObject();
    // Set after the checkmark is linked, so the mark is shown or hidden to match, and no event
    // fires for the starting state.
    toggle->setIsOnWithoutNotify(isOn);
    return toggle;
}

Slider* makeSlider(World& world, UiParent parent, std::string name, const Rect& rect, float minValue,
                   float maxValue, float value, Vec4 colour, Vec4 fillColour) {
    World::ConstructionScope scope(world);
    Image* look = makePanel(world, parent, std::move(name), rect, colour);
    Slider* slider = look->gameObject().addComponent<Slider>();
    // Pointer positions are measured against the slider's own rect, so it must match the Image's
    // for the fill to end under the pointer.
    slider->setLocalRect(rect);
    slider->minValue = minValue;
    slider->maxValue = maxValue;

    Image* fill = makePanel(world, look, "Fill", {0.0f, 0.0f, rect.w, rect.h}, fillColour);
    // With the default method, None, the fill would be drawn whole whatever the value.
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    slider->fill = fill;

    Image* handle = makePanel(world, look, "Handle", {}, kWhite);
    // The slider rewrites anchor.x with the normalized value, while the middle pivot keeps the
    // handle centred on that point. On a 200 by 20 slider at 0.25, the 20 by 20 handle is centred
    // at (50, 10).
    handle->anchor = {0.0f, 0.5f};
    handle->pivot = {0.5f, 0.5f};
    handle->position = {0.0f, 0.0f};
    handle->size = {rect.h, rect.h};
    handle->raycastTarget = false;
    slider->handle = handle;

    // Has to follow the range, since the value is clamped as it is stored: under the default 0..1,
    // a 5 meant for 0..10 would become 1. It also follows the fill and handle links, so both start
    // in the right place.
    slider->setValueWithoutNotify(value);
    return slider;
}

// Returns null for a null widget or when no Text is found, so callers check before styling.
Text* labelOf(const Component* widget) {
    // Hidden objects too: screens are built hidden and styled before anyone shows them.
    return widget ? widget->gameObject().getComponentInChildren<Text>(true) : nullptr;
}

} // namespace engine
