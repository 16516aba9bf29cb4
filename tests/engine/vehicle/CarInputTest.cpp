// The player's control sources: keyboard, game controller, on-screen buttons, tilt and the steering
// wheel, chosen by the global mobile-control mode; and the global settings themselves.
#include "VehicleTestSupport.h"

#include "engine/platform/FingerTracker.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/SteeringWheel.h"

#include <functional>

using namespace engine;
using vehicle_test::VehicleFixture;

namespace {

// Feeds keys, controller axes, pointers and tilt into the shared input state or the interface,
// steps the world once and checks which pedal and steering values reach the player's car. The
// second fixture builds on the first by adding the interface and the on-screen controls. Input
// state and the control mode are global and outlive a test's world, so the fixtures reset them
// when they are torn down. The last tests need no car: they check how the global settings treat
// bad values and how the handling presets are ordered.
class CarInputTest : public VehicleFixture {
protected:
    CarInputTest() {
        CarSetup make;
        make.playerInput = true;
        c = car({}, 0.0f, make);
        tw.step(2); // started
    }
    // The input state outlives the fixture, so a key still held here would press the pedals in the
    // next test.
    ~CarInputTest() override { Input::current().reset(); }

    /// One physics step's worth of input reading.
    void read() { tw.step(1); }

    CarController* c = nullptr;
};

TEST_F(CarInputTest, KeyboardKeysDriveThePedalsAndTheWheel) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        float throttle, brake, steer, handbrake;
    };
    // Opposite keys cancel out, -1 + 1 = 0, and the empty row checks that everything returns to
    // zero once the keys are released.
    const Case cases[] = {
        {{SDLK_UP}, 1, 0, 0, 0},
        {{SDLK_w}, 1, 0, 0, 0},
        {{SDLK_DOWN}, 0, 1, 0, 0},
        {{SDLK_s}, 0, 1, 0, 0},
        {{SDLK_LEFT}, 0, 0, -1, 0},
        {{SDLK_a}, 0, 0, -1, 0},
        {{SDLK_RIGHT}, 0, 0, 1, 0},
        {{SDLK_d}, 0, 0, 1, 0},
        {{SDLK_LEFT, SDLK_RIGHT}, 0, 0, 0, 0},
        {{SDLK_SPACE}, 0, 0, 0, 1},
        {{SDLK_w, SDLK_d, SDLK_SPACE}, 1, 0, 1, 1},
        {{}, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        // Releases the keys of the previous row; without it they would add up from row to row.
        Input::current().reset();
        for (SDL_Keycode key : k.keys) {
            Input::current().pressKey(key);
        }
        read();
        SCOPED_TRACE(testing::Message()
                     << "keys " << k.keys.size() << " first " << (k.keys.empty() ? 0 : k.keys[0]));
        // Compared exactly after a single step, so a key has to give its full value at once, with
        // no ramp.
        EXPECT_EQ(c->throttleInput, k.throttle);
        EXPECT_EQ(c->brakeInput, k.brake);
        EXPECT_EQ(c->steerInput, k.steer);
        EXPECT_EQ(c->handbrakeInput, k.handbrake);
    }
}

TEST_F(CarInputTest, TheGameControllerSteersWithItsStickAndPedalsWithItsTriggers) {
    Input& in = Input::current();
    in.setControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f); // inside the dead zone
    in.setControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.7f);
    read();
    EXPECT_EQ(c->steerInput, 0.0f);
    EXPECT_FLOAT_EQ(c->throttleInput, 0.7f);
    in.setControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.575f);
    in.setControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.4f);
    in.setControllerButton(SDL_CONTROLLER_BUTTON_X, true);
    read();
    // The value fits a dead zone of 0.15 with the remaining travel stretched to the full range:
    // (0.575 - 0.15) / 0.85 = 0.5.
    EXPECT_NEAR(c->steerInput, -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(c->brakeInput, 0.4f);
    EXPECT_EQ(c->handbrakeInput, 1.0f);
    // A key held steers over the stick.
    in.pressKey(SDLK_RIGHT);
    read();
    // The stick is still at -0.5, so adding the two would give 0.5. The key has to replace the
    // stick.
    EXPECT_EQ(c->steerInput, 1.0f);
}

class MobileInputTest : public CarInputTest {
protected:
    // The controls are built after the interface is installed, and one step lets them start before
    // a test touches them.
    MobileInputTest() : ui(UiSystem::install(world())) {
        controls = MobileControls::build(world());
        tw.step(1);
    }
    // Tests start out expecting button mode, so one that switches to tilt or to the wheel must not
    // leave that behind.
    ~MobileInputTest() override { VehicleSettings::setMobileControlMode(VehicleSettings::kTouchButtons); }

    static Vec2 centreOf(const Component* widget) {
        // The cast is unchecked: the component passed in must really be a widget.
        return static_cast<const Widget*>(widget)->rect().center();
    }

    UiSystem& ui;
    MobileControls* controls = nullptr;
};

TEST_F(MobileInputTest, TouchButtonsDriveInButtonMode) {
    ui.pointerDown(1, centreOf(controls->throttleButton.get()));
    ui.pointerDown(2, centreOf(controls->leftButton.get()));
    read();
    EXPECT_EQ(c->throttleInput, 1.0f);
    EXPECT_EQ(c->steerInput, -1.0f);
    // Only the steering pointer lifts. The throttle pointer stays down, so each pointer has to be
    // tracked by its own id.
    ui.pointerUp(2, centreOf(controls->leftButton.get()));
    ui.pointerDown(3, centreOf(controls->handbrakeButton.get()));
    read();
    EXPECT_EQ(c->steerInput, 0.0f);
    EXPECT_EQ(c->handbrakeInput, 1.0f);
    ui.pointerUp(1, centreOf(controls->throttleButton.get()));
    ui.pointerUp(3, centreOf(controls->handbrakeButton.get()));
    read();
    EXPECT_EQ(c->throttleInput, 0.0f);
    // The boost holds the throttle from code.
    controls->throttleButton->setForcedPressed(true);
    read();
    EXPECT_EQ(c->throttleInput, 1.0f);
    controls->throttleButton->setForcedPressed(false);
    read();
    EXPECT_EQ(c->throttleInput, 0.0f);
}

// Fingers as SDL reports them, through the finger tracker, the input state and the interface to the
// car: each finger drives the control under it, and the mouse is one more pointer.
TEST_F(MobileInputTest, SeveralFingersEachDriveTheControlUnderThem) {
    FingerTracker fingers(Input::current());
    const auto finger = [&](Uint32 type, SDL_FingerID id, Vec2 at) {
        SDL_TouchFingerEvent e{};
        e.type = type;
        e.touchId = 7;
        e.fingerId = id;
        // SDL gives finger positions as fractions of the window, so the canvas point is divided by
        // the reference size here and multiplied back by the callback below. For the road point, x
        // = 640 / 1280 = 0.5.
        e.x = at.x / Canvas::kReferenceSize.x;
        e.y = at.y / Canvas::kReferenceSize.y;
        fingers.handle(e, [](Vec2 f) { return f * Canvas::kReferenceSize; });
    };
    const Vec2 gas = centreOf(controls->throttleButton.get());
    const Vec2 brake = centreOf(controls->brakeButton.get());
    const Vec2 left = centreOf(controls->leftButton.get());
    const Vec2 right = centreOf(controls->rightButton.get());
    const Vec2 handbrake = centreOf(controls->handbrakeButton.get());
    const Vec2 road{640, 300}; // no control there

    struct Step {
        const char* what;
        std::function<void()> act;
        float throttle, brake, steer, handbrake;
    };
    // The steps build on each other: each starts with the fingers and the mouse where the previous
    // one left them, so their order matters. The steering finger may slide from one button to the
    // other and press each in turn, while the gas finger, once it has slid off, does not press
    // again when it comes back.
    const Step steps[] = {
        {"three fingers down at once",
         [&] {
             finger(SDL_FINGERDOWN, 10, gas);
             finger(SDL_FINGERDOWN, 11, left);
             finger(SDL_FINGERDOWN, 12, handbrake);
         },
         1, 0, -1, 1},
        {"the steering thumb rocks onto the right button", [&] { finger(SDL_FINGERMOTION, 11, right); }, 1, 0,
         1, 1},
        {"and off onto the road", [&] { finger(SDL_FINGERMOTION, 11, road); }, 1, 0, 0, 1},
        {"and back onto the left button", [&] { finger(SDL_FINGERMOTION, 11, left); }, 1, 0, -1, 1},
        {"the handbrake finger lifts elsewhere", [&] { finger(SDL_FINGERUP, 12, road); }, 1, 0, -1, 0},
        {"the mouse holds the brake beside the fingers", [&] { Input::current().mouseButtonDown(brake); }, 1,
         1, -1, 0},
        {"the gas thumb slides off", [&] { finger(SDL_FINGERMOTION, 10, road); }, 0, 1, -1, 0},
        {"and wanders back over the gas: not pressed", [&] { finger(SDL_FINGERMOTION, 10, gas); }, 0, 1, -1,
         0},
        {"the mouse lets go", [&] { Input::current().mouseButtonUp(brake); }, 0, 0, -1, 0},
        {"every finger lifts",
         [&] {
             finger(SDL_FINGERUP, 10, gas);
             finger(SDL_FINGERUP, 11, left);
         },
         0, 0, 0, 0},
    };
    for (const Step& step : steps) {
        step.act();
        // The step carries the new pointer state through the interface to the car, so it has to
        // come between the action and the checks.
        read();
        SCOPED_TRACE(step.what);
        EXPECT_EQ(c->throttleInput, step.throttle);
        EXPECT_EQ(c->brakeInput, step.brake);
        EXPECT_EQ(c->steerInput, step.steer);
        EXPECT_EQ(c->handbrakeInput, step.handbrake);
    }
    // Each finger that went down has been lifted, finger 12 in the middle of the sequence, so the
    // tracker must hold none.
    EXPECT_EQ(fingers.fingersDown(), 0);
}

TEST_F(MobileInputTest, EachModeShowsItsOwnSteering) {
    struct Case {
        int mode;
        bool buttons;
        bool wheel;
    };
    // Button mode comes last, so the arrow buttons have to reappear after being hidden by the
    // other modes.
    for (const Case& k :
         {Case{VehicleSettings::kTilt, false, false}, Case{VehicleSettings::kSteeringWheel, false, true},
          Case{VehicleSettings::kTouchButtons, true, false}}) {
        VehicleSettings::setMobileControlMode(k.mode);
        tw.step(1);
        EXPECT_EQ(controls->leftButton->gameObject().activeSelf(), k.buttons) << "mode " << k.mode;
        EXPECT_EQ(controls->rightButton->gameObject().activeSelf(), k.buttons) << "mode " << k.mode;
        EXPECT_EQ(controls->steeringWheel->gameObject().activeSelf(), k.wheel) << "mode " << k.mode;
        // The throttle button is checked in each mode because the modes change the steering only.
        EXPECT_TRUE(controls->throttleButton->gameObject().activeSelf());
    }
}

TEST_F(MobileInputTest, TiltSteersInTiltModeOnly) {
    Input::current().setAcceleration({0.3f, -0.95f, 0.0f});
    read();
    EXPECT_EQ(c->steerInput, 0.0f); // button mode ignores the tilt
    VehicleSettings::setMobileControlMode(VehicleSettings::kTilt);
    read();
    // Tilt below 0.05 counts as none, the rest is stretched back to the full range and then
    // multiplied by 2.5: 0.25 / 0.95 * 2.5 is about 0.66.
    EXPECT_NEAR(c->steerInput, (0.3f - 0.05f) / 0.95f * 2.5f, 1e-4f);
    Input::current().setAcceleration({-0.9f, -0.4f, 0.0f});
    read();
    // The same formula gives about -2.24 here, so the result has to be limited to full lock.
    EXPECT_EQ(c->steerInput, -1.0f);
    Input::current().setAcceleration({0.03f, -1.0f, 0.0f});
    read();
    // 0.03 lies inside the dead band, so a device held almost level steers straight.
    EXPECT_EQ(c->steerInput, 0.0f);
}

TEST_F(MobileInputTest, TheSteeringWheelTurnsWithADragAndSpringsBack) {
    VehicleSettings::setMobileControlMode(VehicleSettings::kSteeringWheel);
    tw.step(1);
    SteeringWheel* wheel = controls->steeringWheel.get();
    const Vec2 centre = centreOf(wheel);
    const float r = 100.0f;
    // Grab it at its right edge and drag a quarter turn clockwise on screen (down, y grows down).
    ui.pointerDown(1, centre + Vec2(r, 0.0f));
    // The drag goes in steps of ten degrees because the wheel turns by how far the pointer moves
    // around its centre, and small steps leave no doubt about the direction.
    for (int i = 1; i <= 9; ++i) {
        const float a = glm::radians(10.0f * float(i));
        ui.pointerMove(1, centre + Vec2(std::cos(a), std::sin(a)) * r);
    }
    read();
    EXPECT_NEAR(wheel->angle(), 90.0f, 0.01f);
    // A quarter turn gives half steering, so full lock is at 180 degrees.
    EXPECT_NEAR(c->steerInput, 0.5f, 1e-3f);
    // On round past full lock it stops at full lock, across the ±180° seam too.
    for (int i = 10; i <= 30; ++i) {
        const float a = glm::radians(10.0f * float(i));
        ui.pointerMove(1, centre + Vec2(std::cos(a), std::sin(a)) * r);
    }
    read();
    EXPECT_EQ(wheel->value(), 1.0f);
    EXPECT_EQ(c->steerInput, 1.0f);
    // Let go: back to the middle within a fraction of a second.
    ui.pointerUp(1, centre + Vec2(r, 0.0f));
    tw.step(30);
    // Half a second after the release the angle is exactly zero, so the spring has to finish at
    // the middle and not just creep towards it.
    EXPECT_EQ(wheel->angle(), 0.0f);
    EXPECT_EQ(c->steerInput, 0.0f);
}

TEST_F(CarInputTest, DisablingTheInputLetsGoOfEverything) {
    Input::current().pressKey(SDLK_UP);
    Input::current().pressKey(SDLK_LEFT);
    read();
    ASSERT_EQ(c->throttleInput, 1.0f);
    c->gameObject().getComponent<CarInput>()->setEnabled(false);
    // Checked before any step: disabling clears the car's inputs at once, or the last values would
    // stay held.
    EXPECT_EQ(c->throttleInput, 0.0f);
    EXPECT_EQ(c->steerInput, 0.0f);
    read();
    // The keys are still down, so this shows that a disabled input does not write them to the car
    // again.
    EXPECT_EQ(c->throttleInput, 0.0f);
}

TEST(VehicleSettingsTest, BadValuesAreLoggedAndMadeSafe) {
    testing_support::TestWorld tw;
    VehicleSettings::setMobileControlMode(VehicleSettings::kTilt);
    VehicleSettings::setMobileControlMode(7);
    // An unknown mode is refused and the previous one stays, whereas a preset out of range is
    // moved to the nearest end: 9 becomes the highest level and -1 the lowest.
    EXPECT_EQ(VehicleSettings::mobileControlMode(), VehicleSettings::kTilt);
    EXPECT_TRUE(logContains("mobile-control mode 7"));
    VehicleSettings::setHandlingPreset(9);
    EXPECT_EQ(VehicleSettings::handlingPreset(), VehicleSettings::kFun);
    VehicleSettings::setHandlingPreset(-1);
    EXPECT_EQ(VehicleSettings::handlingPreset(), VehicleSettings::kSimulation);
    EXPECT_TRUE(logContains("handling preset 9 is outside 0..4"));
    // The mode is global and this test has no fixture to restore it, so it is put back by hand.
    VehicleSettings::setMobileControlMode(VehicleSettings::kTouchButtons);
}

TEST(HandlingPresetTest, FunIsGrippierQuickerAndMoreHelpfulThanSimulation) {
    const HandlingPreset sim = HandlingPreset::forLevel(0);
    const HandlingPreset mid = HandlingPreset::forLevel(2);
    const HandlingPreset fun = HandlingPreset::forLevel(4);
    EXPECT_LT(sim.frontGrip, fun.frontGrip);
    EXPECT_LT(sim.steerSpeed, fun.steerSpeed);
    EXPECT_GT(sim.rollInfluence, fun.rollInfluence);
    EXPECT_EQ(sim.yawAssist, 0.0f);
    EXPECT_GT(fun.yawAssist, 0.0f);
    EXPECT_EQ(sim.tractionControl, 0.0f);
    EXPECT_GT(fun.airLeveling, 0.0f);
    // The middle level must lie strictly between the two ends, so the levels form a scale and not
    // just two extremes.
    EXPECT_GT(mid.frontGrip, sim.frontGrip);
    EXPECT_LT(mid.frontGrip, fun.frontGrip);
    // A level above the range gives the same grip as the top one.
    EXPECT_EQ(HandlingPreset::forLevel(12).frontGrip, fun.frontGrip);
}

} // namespace
