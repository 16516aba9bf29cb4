/*
 * Checks a speed camera as a pair of components: SpeedCamera on the car judges a pass, and
 * SpeedCapture on the camera object holds the required speed, shows the texts and turns the
 * camera. CameraRun builds the level and hands the car's component its panels, views and controls;
 * camera() then makes a camera object, and pass() sets the car's speed and sends the Enter event.
 * A pass above the required speed stops the clock until Continue() pays and resumes; a slower or
 * equal one shows the slow panel and lets the game run. The speedometer test needs no level.
 */
#include "game/world/SpeedCamera.h"
#include "game/world/Rotation_off.h"
#include "game/world/SpeedCapture.h"
#include "game/world/realSpeedOMeter.h"
#include "tests/game/levelplay/LevelFixture.h"

#include <limits>

#include <glm/gtc/epsilon.hpp>

using engine::GameObject;
using engine::Preferences;
using engine::TriggerPhase;
using engine::Vec3;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

/// Free roam with the speed-camera component on the driven car and panels to show.
struct CameraRun {
    level_test::Level level;
    game::SpeedCamera* check = nullptr;
    engine::CarController* car = nullptr;
    GameObject *high = nullptr, *slow = nullptr, *mainCam = nullptr, *frontCam = nullptr, *controls = nullptr;
    engine::Text *currentSpeed = nullptr, *requiredText = nullptr;

    explicit CameraRun(TestWorld& w) : level(w) {
        Preferences::setInt(keys::mode, 1);
        level.build();
        GameObject* carObject = level.cars[0];
        car = carObject->getComponent<engine::CarController>();
        w.build([&] {
            check = carObject->addComponent<game::SpeedCamera>();
            high = w.make("High");
            high->setActive(false);
            slow = w.make("Slow");
            slow->setActive(false);
            currentSpeed = w.make("Current", high)->addComponent<engine::Text>();
            requiredText = w.make("Required", slow)->addComponent<engine::Text>();
            mainCam = w.make("MainCam");
            frontCam = w.make("FrontCam");
            frontCam->setActive(false);
            controls = w.make("Controls");
            check->high = high;
            check->slow = slow;
            check->_currentspeed = currentSpeed;
            check->req_speed = requiredText;
            check->main_cam = mainCam;
            check->front_cam = frontCam;
            check->controlsCanvas = controls;
        });
        w.step();
        w.step();
    }

    struct Camera {
        GameObject* object;
        game::SpeedCapture* capture;
        engine::Text* captured;
    };
    Camera camera(TestWorld& w, float required, const std::string& tag = "speedcheck") {
        Camera c{};
        w.build([&] {
            c.object = w.make("SpeedCamera");
            c.object->setTag(tag);
            c.object->transform().setPosition({0.0f, 0.0f, 30.0f});
            c.object->addComponent<engine::Collider>()->isTrigger = true;
            c.capture = c.object->addComponent<game::SpeedCapture>();
            // Set before the first step, because the capture writes the required speed to its text
            // when it starts.
            c.capture->RequiredSpeed = required;
            c.capture->RequiredSpeedText = w.make("RequiredText", c.object)->addComponent<engine::Text>();
            c.captured = w.make("CapturedText", c.object)->addComponent<engine::Text>();
            c.capture->CapturedSpeedText = c.captured;
        });
        w.step();
        return c;
    }
    void pass(TestWorld& w, const Camera& c, float kmh) {
        // No frame runs between setting the speed and sending the event, so the check sees the
        // speed just set.
        car->setSpeed(kmh);
        w->sendTrigger(car->gameObject(), *c.object->getComponent<engine::Collider>(), TriggerPhase::Enter);
    }
};

} // namespace

TEST(SpeedCamera, PassingFasterFreezesOnThePhotoAndPaysOnContinue) {
    TestWorld w;
    CameraRun run(w);
    auto cam = run.camera(w, 80.0f);
    EXPECT_EQ(cam.captured->text, "0");
    EXPECT_EQ(cam.capture->RequiredSpeedText->text, "80");
    run.pass(w, cam, 80.9f);
    const float measured = run.car->speed(); // 80.9 after the m/s round trip, give or take a digit
    EXPECT_FLOAT_EQ(w->timeScale(), 0.0f);
    EXPECT_TRUE(run.high->activeSelf());
    EXPECT_FALSE(run.mainCam->activeSelf());
    EXPECT_TRUE(run.frontCam->activeSelf());
    EXPECT_FALSE(run.controls->activeSelf());
    EXPECT_EQ(run.currentSpeed->text, game::SpeedCapture::speedText(measured));
    // Four characters are compared because the later digits depend on the float conversion; the
    // panel shows the full speed while the camera's own text cuts it to 80.
    EXPECT_EQ(run.currentSpeed->text.substr(0, 4), "80.9");
    EXPECT_EQ(cam.captured->text, "80");
    EXPECT_FALSE(cam.object->activeSelf());
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 0); // paid on continue, not at the check
    // This call starts the clock, swaps the views back and pays the 150; until then the run stays
    // frozen.
    run.check->Continue();
    EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    EXPECT_FALSE(run.high->activeSelf());
    EXPECT_TRUE(run.mainCam->activeSelf());
    EXPECT_FALSE(run.frontCam->activeSelf());
    EXPECT_TRUE(run.controls->activeSelf());
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), 150);
}

TEST(SpeedCamera, TooSlowAndEqualShowTheSlowPanelAndKeepTheCamera) {
    TestWorld w;
    CameraRun run(w);
    auto cam = run.camera(w, 87.5f);
    run.car->setSpeed(87.5f);
    // Reading the speed back gives the very float the check will compare, so the first pass is a
    // true tie, and a tie counts as too slow.
    cam.capture->RequiredSpeed = run.car->speed(); // exactly the speed the car will show
    const std::string required = game::SpeedCapture::speedText(cam.capture->RequiredSpeed);
    for (float kmh : {87.5f, 40.0f}) {
        // Hidden again each round, or the second pass would find the panel still up from the
        // first.
        run.slow->setActive(false);
        run.pass(w, cam, kmh);
        EXPECT_TRUE(run.slow->activeSelf());
        EXPECT_FALSE(run.high->activeSelf());
        EXPECT_EQ(run.requiredText->text, required);
        EXPECT_TRUE(cam.object->activeSelf());
        EXPECT_FLOAT_EQ(w->timeScale(), 1.0f);
    }
    EXPECT_EQ(cam.captured->text, "40");
}

TEST(SpeedCamera, OtherTagsAreNoCamera) {
    TestWorld w;
    CameraRun run(w);
    // With a limit of 10 a pass at 120 would be a photo, so the tag alone is what keeps it out.
    auto cam = run.camera(w, 10.0f, "Untagged");
    run.pass(w, cam, 120.0f);
    EXPECT_FALSE(run.high->activeSelf());
    EXPECT_FALSE(run.slow->activeSelf());
    EXPECT_FLOAT_EQ(cam.capture->CapturedSpeed, 0.0f);
}

TEST(SpeedCapture, SpeedTextsKeepSevenDigits) {
    struct Case {
        float kmh;
        const char* text;
    };
    // Seven significant digits in all, not seven after the point: 123.456789 becomes 123.4568.
    // Trailing zeros go, so 80.0 reads 80.
    for (auto [kmh, text] :
         {Case{80.9f, "80.9"}, {87.53246f, "87.53246"}, {80.0f, "80"}, {123.456789f, "123.4568"}}) {
        EXPECT_EQ(game::SpeedCapture::speedText(kmh), text);
    }
}

TEST(SpeedCapture, TurnsAwayFromTheDrivenCarUntilARotationZoneStopsIt) {
    TestWorld w;
    // Chosen before the level is built, so that car 1 is the one driven; the camera's target must
    // follow this choice.
    Preferences::setInt(keys::selectedCar, 1);
    CameraRun run(w);
    auto cam = run.camera(w, 50.0f);
    GameObject* driven = run.level.cars[1];
    EXPECT_EQ(cam.capture->x, 0);
    w.step();
    EXPECT_EQ(cam.capture->target.get(), driven);
    // This runs from the car to the camera, so a camera whose forward matches it faces away from
    // the car.
    const Vec3 away = glm::normalize(cam.object->transform().position() - driven->transform().position());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(cam.object->transform().forward(), away, 1e-4f)));

    game::Rotation_off* zone = nullptr;
    w.build([&] {
        zone = w.make("Zone")->addComponent<game::Rotation_off>();
        zone->mytrigger = cam.object;
    });
    driven->addComponent<engine::Collider>();
    auto* carCollider = driven->getComponent<engine::Collider>();
    // The event goes to the zone with the car as visitor; the zone then switches off the capture
    // of the object in mytrigger, so the camera keeps its last rotation.
    w->sendTrigger(zone->gameObject(), *carCollider, TriggerPhase::Enter);
    EXPECT_FALSE(cam.capture->enabled());
    const engine::Quat held = cam.object->transform().rotation();
    // Moved to the side, so an active capture would have to turn: the camera must hold now and
    // catch up after the Exit.
    driven->transform().setPosition({40.0f, 0.5f, 0.0f});
    w.step();
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(cam.object->transform().forward(), held * engine::kForward, 1e-5f)));
    w->sendTrigger(zone->gameObject(), *carCollider, TriggerPhase::Exit);
    EXPECT_TRUE(cam.capture->enabled());
    w.step();
    const Vec3 nowAway = glm::normalize(cam.object->transform().position() - driven->transform().position());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(cam.object->transform().forward(), nowAway, 1e-4f)));
}

TEST(realSpeedOMeter, ShowsTheCarSpeedInWholeKilometresPerHour) {
    TestWorld w;
    game::realSpeedOMeter* meter = nullptr;
    engine::CarController* car = nullptr;
    engine::Text* text = nullptr;
    w.build([&] {
        GameObject* o = w.make("Car");
        o->addComponent<engine::Rigidbody>();
        car = o->addComponent<engine::CarController>();
        meter = o->addComponent<game::realSpeedOMeter>();
        text = w.make("Speed")->addComponent<engine::Text>();
        meter->SpeedText = text;
    });
    w.step();
    car->setSpeed(88.8f);
    w.step();
    EXPECT_NEAR(meter->speedo, 88.8f, 1e-3f);
    // speedo keeps the fraction while the text drops it: 88.8 shows 88, not 89.
    EXPECT_EQ(text->text, "88");
}

TEST(SpeedCamera, APhotoIntoAFullWalletLeavesItFull) {
    TestWorld w;
    CameraRun run(w);
    auto cam = run.camera(w, 80.0f);
    // Only 20 below the largest int, so adding the 150 of a photo would overflow; the wallet must
    // stop at the largest value.
    Preferences::setInt(keys::GoldAmount, std::numeric_limits<int>::max() - 20);
    run.pass(w, cam, 120.0f);
    run.check->Continue();
    EXPECT_EQ(Preferences::getInt(keys::GoldAmount), std::numeric_limits<int>::max());
}
