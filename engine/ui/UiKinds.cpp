/*
 * Adds the interface's component kinds to TypeRegistry and hands the window the Canvas functions
 * that take its screen size and turn screen positions into canvas positions.
 */
#include "engine/ui/UiKinds.h"

#include "engine/core/Reflection.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressedLook.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"

namespace engine {

// Widget is listed beside kinds that derive from it, such as Image: each kind has its own entry,
// so a new one needs its own line here.
void registerUiKinds() {
    TypeRegistry::add(Button::staticType());
    TypeRegistry::add(Canvas::staticType());
    TypeRegistry::add(Control::staticType());
    TypeRegistry::add(Image::staticType());
    TypeRegistry::add(PressedLook::staticType());
    TypeRegistry::add(RawImage::staticType());
    TypeRegistry::add(Slider::staticType());
    TypeRegistry::add(Text::staticType());
    TypeRegistry::add(Toggle::staticType());
    TypeRegistry::add(Widget::staticType());
}

void installUiHooks() {
    Window::setScreenMapping({&Canvas::setScreenSize, &Canvas::screenToCanvas});
}

} // namespace engine
