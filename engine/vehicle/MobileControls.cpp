#include "engine/vehicle/MobileControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleSettings.h"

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

} // namespace

ENGINE_REFLECT(MobileControls) {
    r.field("throttleButton", &MobileControls::throttleButton);
    r.field("brakeButton", &MobileControls::brakeButton);
    r.field("leftButton", &MobileControls::leftButton);
    r.field("rightButton", &MobileControls::rightButton);
    r.field("handbrakeButton", &MobileControls::handbrakeButton);
    r.field("steeringWheel", &MobileControls::steeringWheel);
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
}

MobileControls* MobileControls::build(World& world) {
    World::ConstructionScope scope(world);
    Canvas* canvas = makeCanvas(world, "Mobile Controls", 10);
    const Vec4 pedal{0.15f, 0.15f, 0.15f, 0.55f};
    auto* controls = canvas->gameObject().addComponent<MobileControls>();
    controls->leftButton = makeButton(world, canvas, "Left", {40, 520, 150, 150}, "<", pedal);
    controls->rightButton = makeButton(world, canvas, "Right", {210, 520, 150, 150}, ">", pedal);
    controls->brakeButton = makeButton(world, canvas, "Brake", {930, 540, 130, 130}, "BRAKE", pedal);
    controls->throttleButton = makeButton(world, canvas, "Throttle", {1100, 480, 140, 190}, "GAS", pedal);
    controls->handbrakeButton = makeButton(world, canvas, "Handbrake", {960, 390, 110, 110}, "HB", pedal);
    SteeringWheel* wheel = makeWidget<SteeringWheel>(world, canvas, "Steering Wheel", {40, 400, 280, 280});
    // A round face to grab; scenes may swap in a picture.
    auto* face = wheel->gameObject().addComponent<Image>();
    face->setLocalRect({40, 400, 280, 280});
    face->color = pedal;
    face->cornerRadius = 140.0f;
    controls->steeringWheel = wheel;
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

} // namespace engine
