#pragma once
// One-call helpers for scene builders laying out an interface.
//
//   Canvas* hud = makeCanvas(world, "HUD", 0);
//   Image* bar = makePanel(world, hud, "TopBar", {0, 0, 1280, 80}, {0, 0, 0, 0.6f});
//   Text* gold = makeText(world, bar, "Gold", {20, 10, 300, 60}, "0", 36, kWhite, TextAlign::Left);
//   Button* pause = makeButton(world, bar, "Pause", {1180, 10, 80, 60}, "II", {0.2f, 0.4f, 1, 1});
//   pause->onClick.addListener([=] { gamplay->Pause(); });
//
// Rects are in the parent's frame: (x, y) is the top-left corner measured from the parent widget's
// top-left (or the canvas's), y down, as on a 16:9 screen; on other shapes widgets keep to the edge
// or centre nearest that place (see Widget). Every helper runs inside a
// construction scope, so the components awake with their fields already set.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

/// Opaque white, the default colour of text and pictures.
inline constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// Where a helper puts the new object: a game object, or any component (its object). Null puts it at
/// the root, logged, since a widget outside a canvas is never drawn.
struct UiParent {
    /// Under this object.
    UiParent(GameObject* parent) : object(parent) {}
    /// Under the component's object.
    UiParent(const Component* parent) : object(parent ? &parent->gameObject() : nullptr) {}
    /// At the root (logged by the helpers).
    UiParent(std::nullptr_t) {}
    /// The parent object, or null.
    GameObject* object = nullptr;
};

/// A root object called `name` with a Canvas of `sortOrder`.
Canvas* makeCanvas(World& world, std::string name, int sortOrder = 0);

/// A new object `name` under `parent` with a widget of kind T placed at `rect` (setLocalRect).
template <class T> T* makeWidget(World& world, UiParent parent, std::string name, const Rect& rect);

/// An Image in plain `colour`: a panel, backdrop or bar. It stops pointers (raycastTarget on).
Image* makePanel(World& world, UiParent parent, std::string name, const Rect& rect, Vec4 colour);
/// An Image showing `picture` (null: plain colour) tinted by `colour`.
Image* makeImage(World& world, UiParent parent, std::string name, const Rect& rect,
                 std::shared_ptr<Picture> picture, Vec4 colour = kWhite);
/// A RawImage showing `texture`.
RawImage* makeRawImage(World& world, UiParent parent, std::string name, const Rect& rect,
                       std::shared_ptr<Picture> texture, Vec4 colour = kWhite);
/// A Text. It does not stop pointers (raycastTarget off), so labels never block what lies beneath.
Text* makeText(World& world, UiParent parent, std::string name, const Rect& rect, std::string text,
               int fontSize = 28, Vec4 colour = kWhite, TextAlign align = TextAlign::Center);
/// A button: the object carries an Image in `colour` and the Button (same rect), and a child "Label"
/// with a centred white Text `label` filling it (no child when `label` is empty). labelOf() finds it.
Button* makeButton(World& world, UiParent parent, std::string name, const Rect& rect, std::string label,
                   Vec4 colour);
/// A toggle: the object carries an Image in `colour` and the Toggle, and a child "Checkmark" Image in
/// `checkColour` inset by a fifth of the shorter side, wired as the toggle's checkmark.
Toggle* makeToggle(World& world, UiParent parent, std::string name, const Rect& rect, bool isOn,
                   Vec4 colour = {0.25f, 0.25f, 0.25f, 1.0f}, Vec4 checkColour = {0.2f, 0.85f, 0.3f, 1.0f});
/// A slider over [minValue, maxValue] starting at `value`: the object carries an Image background in
/// `colour` and the Slider, with children "Fill" (horizontal fill, `fillColour`) and "Handle" (a
/// white square as tall as the rect), wired as the slider's fill and handle.
Slider* makeSlider(World& world, UiParent parent, std::string name, const Rect& rect, float minValue,
                   float maxValue, float value, Vec4 colour = {0.25f, 0.25f, 0.25f, 1.0f},
                   Vec4 fillColour = {0.2f, 0.6f, 1.0f, 1.0f});

/// The first Text on `widget`'s object or below it (a button's label), shown or hidden, or null.
Text* labelOf(const Component* widget);

// ---- template ----
/// A new shown object `name` under `parent` (logged when the parent is null). makeWidget uses it.
GameObject* makeUiObject(World& world, UiParent parent, std::string name);

template <class T> T* makeWidget(World& world, UiParent parent, std::string name, const Rect& rect) {
    static_assert(std::is_base_of_v<Widget, T>, "makeWidget makes widgets");
    World::ConstructionScope scope(world);
    T* widget = makeUiObject(world, parent, std::move(name))->template addComponent<T>();
    widget->setLocalRect(rect);
    return widget;
}

} // namespace engine
