#include "engine/vehicle/MobileControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressedLook.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/ControlPictures.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Ref<MobileControls>& currentControls() {
    static Ref<MobileControls> controls;
    static const bool registered = [] {
        ProcessState::onReset([] { controls.reset(); });
        return true;
    }();
    (void)registered;
    return controls;
}

float pressed(const Ref<Button>& b) {
    return b && b->isPressed() ? 1.0f : 0.0f;
}

void show(const Ref<Button>& b, bool on) {
    if (b) {
        b->gameObject().setActive(on);
    }
}

// A control at rest shows its picture a little see-through, so the road shows past the thumbs;
// held, it lights up warm and whole.
constexpr Vec4 kRestColour{0.9f, 0.9f, 0.9f, 0.86f};
constexpr Vec4 kHeldColour{1.0f, 0.84f, 0.45f, 1.0f};

/// Lights the button up while held: its pressed colour, and a glow child "Pressed" of `corner`
/// pixels round its rect, shown by a PressedLook.
void addPressedLook(World& world, Button& button, float corner) {
    button.normalColor = kRestColour;
    button.pressedColor = kHeldColour;
    const Rect r = button.rect();
    Image* glow = makeImage(world, &button.gameObject(), "Pressed", {-6.0f, -6.0f, r.w + 12.0f, r.h + 12.0f},
                            ControlPictures::glow(int(r.w) + 12, int(r.h) + 12, corner + 6.0f));
    glow->raycastTarget = false;
    glow->gameObject().setActive(false);
    button.gameObject().addComponent<PressedLook>()->highlight = &glow->gameObject();
}

/// A driving control: a button showing `picture` over its whole rect, no label, with the pressed look.
Button* control(World& world, Canvas* canvas, const char* name, const Rect& r,
                std::shared_ptr<Picture> picture, float corner) {
    Button* b = makeButton(world, canvas, name, r, "", kWhite);
    auto* look = b->gameObject().getComponent<Image>();
    look->picture = std::move(picture);
    addPressedLook(world, *b, corner);
    return b;
}

/// The tilt-steering hint at the left thumb's place: a tilting phone, what to do, and the calibrate
/// button that calls `controls`.
GameObject* buildTiltHint(World& world, Canvas* canvas, MobileControls* controls) {
    GameObject* hint = makeUiObject(world, canvas, "TiltHint");
    Image* card = makePanel(world, hint, "Card", {40, 470, 330, 200}, {0.04f, 0.05f, 0.07f, 0.55f});
    card->cornerRadius = 22.0f;
    card->raycastTarget = false;
    Image* phone = makeImage(world, card, "Phone", {10, 10, 150, 105}, ControlPictures::phoneTilt());
    phone->preserveAspect = true;
    phone->raycastTarget = false;
    Text* title = makeText(world, card, "Title", {160, 18, 160, 40}, "TILT TO STEER", 24);
    title->bold = true;
    makeText(world, card, "Hint", {160, 58, 165, 52}, "Hold it your way,\nthen calibrate", 18,
             {0.85f, 0.88f, 0.92f, 1.0f});
    Button* calibrate = makeButton(world, card, "Calibrate", {20, 126, 290, 58}, "CALIBRATE", kWhite);
    Image* face = calibrate->gameObject().getComponent<Image>();
    face->color = {0.16f, 0.42f, 0.78f, 1.0f};
    face->cornerRadius = 18.0f;
    if (Text* label = labelOf(calibrate)) {
        label->fontSize = 26;
        label->bold = true;
    }
    addPressedLook(world, *calibrate, 18.0f);
    calibrate->normalColor = kWhite;
    calibrate->onClick.addListener([c = Ref<MobileControls>(controls)] {
        if (c) {
            c->calibrateTilt();
        }
    });
    return hint;
}

} // namespace

ENGINE_REFLECT(MobileControls) {
    r.field("throttleButton", &MobileControls::throttleButton);
    r.field("brakeButton", &MobileControls::brakeButton);
    r.field("leftButton", &MobileControls::leftButton);
    r.field("rightButton", &MobileControls::rightButton);
    r.field("handbrakeButton", &MobileControls::handbrakeButton);
    r.field("steeringWheel", &MobileControls::steeringWheel);
    r.field("tiltHint", &MobileControls::tiltHint);
    r.op("calibrateTilt", &MobileControls::calibrateTilt);
}

void MobileControls::calibrateTilt() {
    VehicleSettings::setTiltCentre(Input::current().acceleration().x);
}

float MobileControls::throttle() const {
    return pressed(throttleButton);
}
float MobileControls::brake() const {
    return pressed(brakeButton);
}
float MobileControls::handbrake() const {
    return pressed(handbrakeButton);
}
float MobileControls::buttonSteer() const {
    return pressed(rightButton) - pressed(leftButton);
}

MobileControls* MobileControls::current() {
    return currentControls().get();
}

void MobileControls::onEnable() {
    currentControls() = this;
    m_shownMode = -1;
}

void MobileControls::onDisable() {
    if (currentControls().get() == this) {
        currentControls().reset();
    }
}

void MobileControls::update() {
    showForMode(VehicleSettings::mobileControlMode());
}

void MobileControls::showForMode(int mode) {
    if (mode == m_shownMode) {
        return;
    }
    m_shownMode = mode;
    show(leftButton, mode == VehicleSettings::kTouchButtons);
    show(rightButton, mode == VehicleSettings::kTouchButtons);
    if (steeringWheel) {
        steeringWheel->gameObject().setActive(mode == VehicleSettings::kSteeringWheel);
    }
    if (tiltHint) {
        tiltHint->setActive(mode == VehicleSettings::kTilt);
    }
}

MobileControls* MobileControls::build(World& world) {
    World::ConstructionScope scope(world);
    Canvas* canvas = makeCanvas(world, "Mobile Controls", 10);
    auto* controls = canvas->gameObject().addComponent<MobileControls>();
    controls->leftButton =
        control(world, canvas, "Left", {40, 520, 150, 150}, ControlPictures::arrow(false), 75);
    controls->rightButton =
        control(world, canvas, "Right", {210, 520, 150, 150}, ControlPictures::arrow(true), 75);
    controls->brakeButton =
        control(world, canvas, "Brake", {930, 540, 130, 130}, ControlPictures::brakePedal(), 18);
    controls->throttleButton =
        control(world, canvas, "Throttle", {1100, 480, 140, 190}, ControlPictures::gasPedal(), 18);
    controls->handbrakeButton =
        control(world, canvas, "Handbrake", {960, 390, 110, 110}, ControlPictures::handbrake(), 55);
    SteeringWheel* wheel = makeWidget<SteeringWheel>(world, canvas, "Steering Wheel", {40, 400, 280, 280});
    // The wheel's face turns with it (SteeringWheel sets the rotation of the pictures on its object);
    // scenes may swap in a picture of their own.
    auto* face = wheel->gameObject().addComponent<Image>();
    face->setLocalRect({40, 400, 280, 280});
    face->picture = ControlPictures::wheel();
    Image* glow = makeImage(world, wheel, "Pressed", {-6.0f, -6.0f, 292.0f, 292.0f},
                            ControlPictures::glow(292, 292, 146));
    glow->raycastTarget = false;
    glow->gameObject().setActive(false);
    wheel->highlight = &glow->gameObject();
    controls->steeringWheel = wheel;
    controls->tiltHint = buildTiltHint(world, canvas, controls);
    controls->tiltHint->setActive(false);
    // Thumbs slide: a pedal or steering button a thumb slides off lets go of it. A thumb rocking from
    // one steering button onto the other steers the other way without lifting, but a finger that
    // wanders onto a pedal never presses it: only a finger put down on it does.
    for (Button* b :
         {controls->throttleButton.get(), controls->brakeButton.get(), controls->handbrakeButton.get(),
          controls->leftButton.get(), controls->rightButton.get()}) {
        b->releaseOnSlideOff = true;
    }
    controls->leftButton->pressOnSlideOn = true;
    controls->rightButton->pressOnSlideOn = true;
    return controls;
}

void MobileControls::dressNitroButton(World& world, Button& button) {
    World::ConstructionScope scope(world);
    const Rect r = button.rect();
    auto* face = button.gameObject().getComponent<Image>();
    const float corner = face ? face->cornerRadius : 0.0f;
    // A wide button has the bottle at its left and the word beside it; a square one the word under it.
    const bool wide = r.w > r.h * 1.4f;
    const float icon = wide ? r.h * 0.5f : r.h * 0.62f;
    const Rect iconRect =
        wide ? Rect{6.0f, (r.h - icon) * 0.5f, icon, icon} : Rect{(r.w - icon) * 0.5f, 6.0f, icon, icon};
    Image* bottle = makeImage(world, &button.gameObject(), "Icon", iconRect, ControlPictures::nitro());
    bottle->preserveAspect = true;
    bottle->raycastTarget = false;
    // The word keeps the size the scene gave it; it only moves out of the bottle's way.
    if (Text* label = labelOf(&button)) {
        label->setLocalRect(wide ? Rect{icon + 4.0f, 0.0f, r.w - icon - 6.0f, r.h}
                                 : Rect{0.0f, r.h * 0.68f, r.w, r.h * 0.3f});
    }
    addPressedLook(world, button, corner);
}

} // namespace engine
