// The on-screen controls as a player sees them: each control lights up while held, the wheel's
// picture turns with the steering, and the tilt hint's calibrate button sets straight ahead.
#include "VehicleTestSupport.h"

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/SteeringWheel.h"

#include <cmath>
#include <limits>

using namespace engine;
using vehicle_test::VehicleFixture;

namespace {

// Presses, drags and tilts the on-screen driving controls through UiSystem's pointer calls and the
// readings in Input, then checks what is drawn and what reaches the car. The fixture puts a
// player-driven car and the controls in one world; a test picks a mode, sends input, steps the
// world and reads the glow, the colour, the wheel's rotation or steerInput. Mode and tilt centre
// are static settings shared between tests, so they have to be back at their defaults when a test
// ends.
class MobileControlsTest : public VehicleFixture {
protected:
    MobileControlsTest() : ui(UiSystem::install(world())) {
        CarSetup make;
        make.playerInput = true;
        c = car({}, 0.0f, make);
        controls = MobileControls::build(world());
        tw.step(2);
    }
    // Input and VehicleSettings outlive the fixture, so a key, tilt or mode left behind here would
    // leak into the next test.
    ~MobileControlsTest() override {
        Input::current().reset();
        VehicleSettings::setMobileControlMode(VehicleSettings::kTouchButtons);
        VehicleSettings::setTiltCentre(0.0f);
    }

    // The table of controls holds plain Component pointers, so this downcast is unchecked:
    // whatever is passed in must really be a Widget.
    static Vec2 centreOf(const Component* widget) {
        return static_cast<const Widget*>(widget)->rect().center();
    }
    static GameObject* glowOf(const Component* control) { return control->gameObject().findChild("Pressed"); }
    /// The colour the control's own picture is drawn in now.
    static Vec4 drawnColour(const Component* control) {
        const auto* look = control->gameObject().getComponent<Image>();
        return look->color * look->tint();
    }
    void setMode(int mode) {
        VehicleSettings::setMobileControlMode(mode);
        tw.step(1);
    }

    UiSystem& ui;
    CarController* c = nullptr;
    MobileControls* controls = nullptr;
};

TEST_F(MobileControlsTest, EveryControlLightsUpWhileHeldAndGoesBackWhenLetGo) {
    GameObject* calibrate = controls->tiltHint ? controls->tiltHint->findChild("Card/Calibrate") : nullptr;
    // Asserted before the table is built, because the last row dereferences calibrate.
    ASSERT_NE(calibrate, nullptr);
    struct Case {
        const char* name;
        int mode;
        Component* control;
    };
    const Case cases[] = {
        {"gas", VehicleSettings::kTouchButtons, controls->throttleButton.get()},
        {"brake", VehicleSettings::kTouchButtons, controls->brakeButton.get()},
        {"left", VehicleSettings::kTouchButtons, controls->leftButton.get()},
        {"right", VehicleSettings::kTouchButtons, controls->rightButton.get()},
        {"handbrake", VehicleSettings::kTouchButtons, controls->handbrakeButton.get()},
        {"wheel", VehicleSettings::kSteeringWheel, controls->steeringWheel.get()},
        {"calibrate", VehicleSettings::kTilt, calibrate->getComponent<Button>()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setMode(k.mode);
        GameObject* glow = glowOf(k.control);
        ASSERT_NE(glow, nullptr);
        // Taken before the press, so the control is compared with its own resting colour: a clear
        // difference while held, an exact match after release.
        const Vec4 atRest = drawnColour(k.control);
        EXPECT_FALSE(glow->activeInHierarchy());
        ui.pointerDown(1, centreOf(k.control));
        tw.step(1);
        EXPECT_TRUE(glow->activeInHierarchy()) << "held, it glows";
        if (dynamic_cast<Button*>(k.control) != nullptr) {
            const Vec4 held = drawnColour(k.control);
            EXPECT_GT(glm::length(held - atRest), 0.1f) << "held, its picture is lit in another colour";
        }
        // A second frame held changes nothing.
        tw.step(1);
        EXPECT_TRUE(glow->activeInHierarchy());
        ui.pointerUp(1, centreOf(k.control));
        tw.step(1);
        EXPECT_FALSE(glow->activeInHierarchy()) << "let go, the glow goes";
        EXPECT_EQ(drawnColour(k.control), atRest);
    }
    // The boost holds the gas from code: the pedal shows it held too.
    setMode(VehicleSettings::kTouchButtons);
    // No pointer is down here, so the glow can come only from the forced state, and must go once
    // that is lifted.
    controls->throttleButton->setForcedPressed(true);
    tw.step(1);
    EXPECT_TRUE(glowOf(controls->throttleButton.get())->activeInHierarchy());
    controls->throttleButton->setForcedPressed(false);
    tw.step(1);
    EXPECT_FALSE(glowOf(controls->throttleButton.get())->activeInHierarchy());
}

TEST_F(MobileControlsTest, TheWheelsPictureTurnsWithTheSteering) {
    setMode(VehicleSettings::kSteeringWheel);
    SteeringWheel* wheel = controls->steeringWheel.get();
    const Image* face = wheel->gameObject().getComponent<Image>();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->picture, nullptr);
    const Rect unturned = wheel->rect();
    const Vec2 centre = unturned.center();
    const float r = 100.0f;
    // Dragged round from its right edge by each angle (clockwise on screen is positive, to the right).
    struct Case {
        float drag;
        float angle;
    };
    // The two columns differ only in the last row: a drag of -250 degrees must stop the wheel at
    // -180.
    for (auto [drag, angle] : {Case{45, 45}, Case{-90, -90}, Case{150, 150}, Case{-250, -180}}) {
        SCOPED_TRACE(drag);
        ui.pointerDown(1, centre + Vec2(r, 0.0f));
        // The finger goes round in small moves because a single jump loses the direction: the
        // point at -250 degrees is also the point at 110. In 20 moves that drag advances 12.5
        // degrees at a time.
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            const float a = glm::radians(drag * float(i) / float(steps));
            ui.pointerMove(1, centre + Vec2(std::cos(a), std::sin(a)) * r);
        }
        tw.step(1);
        EXPECT_NEAR(wheel->angle(), angle, 0.05f);
        EXPECT_NEAR(face->rotation, wheel->angle(), 1e-4f) << "the picture shows the wheel's turn";
        EXPECT_NEAR(c->steerInput, angle / wheel->maxAngle, 1e-3f);
        EXPECT_GT(face->rotation * c->steerInput, -1e-6f) << "turned the way the car steers";
        // Layout and touch keep the unturned rect: a corner the turned square no longer covers still
        // reaches the wheel.
        EXPECT_EQ(wheel->rect().x, unturned.x);
        EXPECT_EQ(ui.controlAt(unturned.min() + Vec2(4.0f)), wheel);
        ui.pointerUp(1, centre);
        // Half a second at 60 steps a second for the wheel to spring back, which also gives the
        // next row an upright start.
        tw.step(30);
        EXPECT_EQ(face->rotation, 0.0f) << "let go, it springs back upright";
        EXPECT_EQ(c->steerInput, 0.0f);
    }
}

TEST_F(MobileControlsTest, TheTiltHintShowsInTiltModeOnly) {
    ASSERT_NE(controls->tiltHint, nullptr);
    struct Case {
        int mode;
        bool hint;
    };
    // Tilt comes first and last, so the hint must also return after the modes that hide it.
    for (auto [mode, hint] :
         {Case{VehicleSettings::kTilt, true}, Case{VehicleSettings::kTouchButtons, false},
          Case{VehicleSettings::kSteeringWheel, false}, Case{VehicleSettings::kTilt, true}}) {
        setMode(mode);
        EXPECT_EQ(controls->tiltHint->activeInHierarchy(), hint) << "mode " << mode;
    }
}

TEST_F(MobileControlsTest, CalibrateTakesTheTiltNowAsStraightAhead) {
    setMode(VehicleSettings::kTilt);
    const Button* calibrate = controls->tiltHint->findChild("Card/Calibrate")->getComponent<Button>();
    // Feeds one sideways reading and steps a frame, leaving that reading in Input; the calibration
    // below relies on the last one still being there.
    const auto steerAt = [&](float x) {
        Input::current().setAcceleration({x, -0.95f, 0.0f});
        tw.step(1);
        return c->steerInput;
    };
    // Held tilted a little to the right, the car steers right before calibrating.
    const float heldTilt = 0.3f;
    const float fromLevel = steerAt(heldTilt);
    // Past a dead zone of 0.05 the remaining 0.95 is rescaled and multiplied by 2.5: 0.25 / 0.95 *
    // 2.5 is about 0.66.
    EXPECT_NEAR(fromLevel, (0.3f - 0.05f) / 0.95f * 2.5f, 1e-4f);
    ui.pointerDown(1, centreOf(calibrate));
    ui.pointerUp(1, centreOf(calibrate));
    tw.step(1);
    EXPECT_FLOAT_EQ(VehicleSettings::tiltCentre(), heldTilt);
    // From there each tilt steers as that much tilt from level did: both ways, and with the dead zone.
    struct Case {
        float tilt;
        float steer;
    };
    // Tilts are measured from the new centre. 0.2 gives about 0.39, 0.03 stays inside the dead
    // zone, and -0.9 works out near -2.24, so it is held at full lock, -1.
    for (auto [tilt, steer] :
         {Case{0.0f, 0.0f}, Case{0.2f, (0.2f - 0.05f) / 0.95f * 2.5f},
          Case{-0.2f, -(0.2f - 0.05f) / 0.95f * 2.5f}, Case{0.03f, 0.0f}, Case{-0.9f, -1.0f}}) {
        EXPECT_NEAR(steerAt(heldTilt + tilt), steer, 1e-4f) << "tilt " << tilt << " from the centre";
    }
    // Level again reads as a lean to the left now.
    EXPECT_LT(steerAt(0.0f), -0.5f);
}

// A NaN keeps the previous centre and logs a line, while an out-of-range number is clamped, 3
// becoming 1. Without the fixture's destructor, the test has to set the centre back to 0 itself.
TEST(VehicleSettingsTest, ATiltCentreThatIsNotANumberIsLoggedAndIgnored) {
    testing_support::TestWorld tw;
    VehicleSettings::setTiltCentre(0.25f);
    VehicleSettings::setTiltCentre(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(VehicleSettings::tiltCentre(), 0.25f);
    EXPECT_TRUE(engine::logContains("tilt centre nan is not a number"));
    VehicleSettings::setTiltCentre(3.0f);
    EXPECT_FLOAT_EQ(VehicleSettings::tiltCentre(), 1.0f);
    VehicleSettings::setTiltCentre(0.0f);
}

} // namespace
