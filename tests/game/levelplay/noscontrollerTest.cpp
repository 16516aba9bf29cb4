/*
 * Drives the boost component in a small built world and checks its timing, its push on the car and
 * the effects it switches. Every test creates a TestWorld, then a Boost that wires the component
 * to its scene objects, then acts on it and lets frames or seconds pass before looking. The gauge
 * links the checks: boosting drains it in four seconds, it refills in ten, and an empty one
 * reduces a press to a tint and a sound. The fixture holds plain pointers into the world, so the
 * TestWorld has to be declared first and outlive it.
 */
#include "game/levelplay/noscontroller.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animation.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/Gamplay.h"
#include "support/TestWorld.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <functional>

using engine::GameObject;
using engine::Vec4;
using testing_support::TestWorld;

namespace {

// Both colours are 8-bit channel values divided by 255, with a fourth component of 0. same()
// compares that component too, so a match needs the controller to set it to 0 as well.
constexpr Vec4 kBoostAmbient{149.0f / 255.0f, 148.0f / 255.0f, 183.0f / 255.0f, 0.0f};
constexpr Vec4 kNormalAmbient{197.0f / 255.0f, 197.0f / 255.0f, 197.0f / 255.0f, 0.0f};

// The tolerance of 1e-6 is far below one 8-bit colour step (1/255, about 0.0039), so a colour that
// is off by one step in a single channel already fails.
bool same(const Vec4& a, const Vec4& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-6f));
}

/// The boost button with everything it drives, the level controller's car body, and the current
/// car controller.
struct Boost {
    game::noscontroller* nos = nullptr;
    engine::Image* gauge = nullptr;
    engine::Button* gas = nullptr;
    engine::Animation* camera = nullptr;
    engine::PostProcessVolume* volume = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CarController* car = nullptr;
    GameObject *button = nullptr, *button1 = nullptr, *sound = nullptr, *fire = nullptr, *burn = nullptr;
    // Collects the trails of both controller lists, so a test can check them together without
    // knowing which list a trail belongs to.
    std::vector<engine::TrailRenderer*> trails;

    // Builds the objects in one build() call, makes the car current and runs one frame, so a test
    // starts with a controller that has been through its first frame. The gauge's fill is not set
    // here: tests that want a full gauge rely on the image's initial fill, the others set their
    // own value after construction.
    explicit Boost(TestWorld& w) {
        w->addSystem(std::make_unique<engine::PhysicsWorld>());
        w.build([&] {
            GameObject* hud = w.make("HUD");
            nos = hud->addComponent<game::noscontroller>();
            button = w.make("NosButton", hud);
            button1 = w.make("NosButton1", hud);
            nos->nos_button = button;
            nos->nos_button1 = button1;
            GameObject* img = w.make("Gauge", hud);
            gauge = img->addComponent<engine::Image>();
            nos->_img = img;
            GameObject* gasObject = w.make("Throttle", hud);
            gas = gasObject->addComponent<engine::Button>();
            nos->_gas = gasObject;
            GameObject* cam = w.make("ChaseCam");
            camera = cam->addComponent<engine::Animation>();
            nos->_drvCam = cam;
            sound = w.make("NosSound", hud);
            // Hidden at first, so finding it active after a press shows that the press switched it
            // on.
            sound->setActive(false);
            nos->nosaudio = sound->addComponent<engine::AudioSource>();
            nos->nosaudio1 = engine::ClipSynth::nitrous();
            volume = w.make("Volume")->addComponent<engine::PostProcessVolume>();
            volume->profile = engine::PostProcessProfile::withAllEffects();
            nos->vol = volume;
            for (int i = 0; i < 2; ++i) {
                // Two rounds over two lists give four trails, two in each list. They start
                // switched off, so a trail seen emitting was started by the controller.
                for (auto* list : {&nos->trails, &nos->trails1}) {
                    GameObject* t = w.make("Trail");
                    auto* trail = t->addComponent<engine::TrailRenderer>();
                    trail->emitting = false;
                    trails.push_back(trail);
                    list->push_back(t);
                }
            }
            // flames() reads the two flames by child index, so they have to remain children 0 and
            // 1 of the exhaust.
            fire = w.make("Exhaust");
            w.make("FlameL", fire)->setActive(false);
            w.make("FlameR", fire)->setActive(false);
            nos->fireparticles.push_back(fire);
            burn = w.make("Burn");
            burn->setActive(false);
            nos->burnFlames.emplace_back(burn);

            GameObject* bodyObject = w.make("CarBody");
            body = bodyObject->addComponent<engine::Rigidbody>();
            // Gravity is off so that the velocity the tests read comes from the boost and not from
            // a fall.
            body->useGravity = false;
            bodyObject->addComponent<engine::BoxCollider>();
            // A quarter turn about Y makes the nose point along +X. A push along the world's Z
            // axis instead of the car's own forward direction would then show up in v.z.
            bodyObject->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
            auto* level = w.make("Controller")->addComponent<game::Gamplay>();
            level->HondaCar = body;
            car = w.make("Car")->addComponent<engine::CarController>();
        });
        engine::CarController::setCurrent(car);
        w.step();
    }
    // True only with both flames lit. A false result can still mean that one burns, so a test that
    // needs both out looks at each child itself.
    bool flames() const { return fire->child(0)->activeSelf() && fire->child(1)->activeSelf(); }
    // A false result covers all four trails, which is what the tests need after a boost has ended.
    bool anyTrailEmitting() const {
        for (auto* t : trails) {
            if (t->emitting) {
                return true;
            }
        }
        return false;
    }
};

} // namespace

// A full gauge lasts 4 s, so after 3.9 s there is 1 - 3.9 / 4 = 0.025 left. The button is not
// released in this test: the boost has to end because the gauge is empty.
TEST(noscontroller, AFullGaugeBoostsForFourSecondsThenTheButtonComesBack) {
    TestWorld w;
    Boost b(w);
    b.nos->mouseDown();
    w.advance(3.9f);
    EXPECT_TRUE(b.nos->nos);
    EXPECT_TRUE(b.gas->isPressed());
    EXPECT_TRUE(b.car->isBoosting());
    EXPECT_NEAR(b.gauge->fillAmount(), 0.025f, 0.005f);
    // This is 4.1 s after the press, about 0.1 s past the end of the boost. At a tenth per second
    // the refill has added about 0.01 by then, hence a bound of 0.02 instead of 0.
    w.advance(0.2f);
    EXPECT_FALSE(b.nos->nos);
    EXPECT_LT(b.gauge->fillAmount(), 0.02f); // ran dry and has begun to refill
    EXPECT_TRUE(b.nos->stop);
    EXPECT_TRUE(b.button->activeSelf());
    EXPECT_FALSE(b.button1->activeSelf());
    EXPECT_FALSE(b.gas->isPressed());
    EXPECT_TRUE(b.camera->isTriggerSet("zoomOut"));
    EXPECT_FALSE(b.anyTrailEmitting());
    // The button is brought back once more half a second after it ran dry.
    b.button->setActive(false);
    // The boost ended about 4.0 s in, and 4.1 + 0.45 = 4.55 s lies just beyond the half second.
    // The button was already showing, so it is hidden by hand first to make its second return
    // visible.
    w.advance(0.45f);
    EXPECT_TRUE(b.button->activeSelf());
}

TEST(noscontroller, BoostingPushesTheCarAlongItsNoseATenthPerFrame) {
    TestWorld w;
    Boost b(w);
    b.nos->mouseDown();
    w.step(30);
    const engine::Vec3 v = b.body->velocity();
    // The body faces +X; 30 frames of 0.1 m/s each.
    EXPECT_NEAR(v.x, 3.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    // After the release the speed has to stay at 3: the push stops, but the car keeps what it
    // gained.
    b.nos->mouseUp();
    w.step(30);
    EXPECT_NEAR(b.body->velocity().x, 3.0f, 0.05f);
}

// The looks right after mouseDown() and mouseUp() have no frame in between, so both calls must
// switch their effects before they return.
TEST(noscontroller, PressAndReleaseSwitchTheEffects) {
    TestWorld w;
    Boost b(w);
    b.nos->mouseDown();
    EXPECT_TRUE(b.sound->activeSelf());
    EXPECT_FLOAT_EQ(b.volume->chromaticAberration(), 1.0f);
    EXPECT_FLOAT_EQ(b.volume->ambientOcclusion(), 0.8f);
    EXPECT_FLOAT_EQ(b.volume->vignette(), 0.45f);
    EXPECT_FLOAT_EQ(b.volume->lensDistortion(), -31.0f);
    for (auto* t : b.trails) {
        EXPECT_TRUE(t->emitting);
    }
    EXPECT_TRUE(b.flames());
    EXPECT_TRUE(same(engine::RenderSettings::ambientLight(), kBoostAmbient));
    // The opening burst goes out between 0.2 and 0.3 s after the press, although the button is
    // still held.
    w.advance(0.2f);
    EXPECT_TRUE(b.flames());
    w.advance(0.1f);
    EXPECT_FALSE(b.fire->child(0)->activeSelf());
    EXPECT_FALSE(b.fire->child(1)->activeSelf());

    b.nos->mouseUp();
    EXPECT_FALSE(b.sound->activeSelf());
    EXPECT_FLOAT_EQ(b.volume->chromaticAberration(), 0.0f);
    EXPECT_FLOAT_EQ(b.volume->vignette(), 0.0f);
    EXPECT_FLOAT_EQ(b.volume->lensDistortion(), 0.0f);
    EXPECT_FALSE(b.anyTrailEmitting());
    EXPECT_TRUE(same(engine::RenderSettings::ambientLight(), kNormalAmbient));
    EXPECT_TRUE(b.camera->isTriggerSet("zoomOut"));
    EXPECT_FALSE(b.gas->isPressed());
}

// The gauge gains a tenth per second: 0.5 + 2.5 / 10 = 0.75. Another 2.6 s would make 1.01, so the
// exact comparison with 1.0 checks the upper limit, and the last three seconds check that it
// holds.
TEST(noscontroller, TheGaugeRefillsInTenSecondsAndNeverPastFull) {
    TestWorld w;
    Boost b(w);
    b.gauge->setFillAmount(0.5f);
    w.advance(2.5f);
    EXPECT_NEAR(b.gauge->fillAmount(), 0.75f, 0.005f);
    w.advance(2.6f);
    EXPECT_EQ(b.gauge->fillAmount(), 1.0f);
    w.advance(3.0f);
    EXPECT_EQ(b.gauge->fillAmount(), 1.0f);
}

// Holding the button on an empty gauge keeps the fill at exactly 0 for two seconds, with no push
// and no throttle. Refilling begins only after the release, and one second of it gives 0.1.
TEST(noscontroller, APressOnAnEmptyGaugeOnlyTintsAndBlocksTheRefill) {
    TestWorld w;
    Boost b(w);
    b.gauge->setFillAmount(0.0f);
    b.nos->mouseDown();
    EXPECT_TRUE(b.sound->activeSelf());
    EXPECT_TRUE(same(engine::RenderSettings::ambientLight(), kBoostAmbient));
    EXPECT_FLOAT_EQ(b.volume->vignette(), 0.0f);
    EXPECT_FALSE(b.anyTrailEmitting());
    EXPECT_FALSE(b.fire->child(0)->activeSelf());
    w.advance(2.0f);
    EXPECT_EQ(b.gauge->fillAmount(), 0.0f);
    EXPECT_FALSE(b.car->isBoosting());
    EXPECT_FALSE(b.gas->isPressed());
    EXPECT_NEAR(b.body->velocity().x, 0.0f, 1e-4f);
    b.nos->mouseUp();
    w.advance(1.0f);
    EXPECT_NEAR(b.gauge->fillAmount(), 0.1f, 0.005f);
}

TEST(noscontroller, DisablingReleasesTheThrottleAndZoomsOut) {
    TestWorld w;
    Boost b(w);
    b.nos->mouseDown();
    w.step();
    EXPECT_TRUE(b.gas->isPressed());
    // Clears the trigger so that finding it set below can only be the result of switching the
    // controller off.
    b.camera->resetTrigger("zoomOut");
    b.nos->setEnabled(false);
    EXPECT_FALSE(b.gas->isPressed());
    EXPECT_TRUE(b.camera->isTriggerSet("zoomOut"));
    // Disabling must not clear the shared instance, so other code can still reach the controller.
    EXPECT_EQ(game::noscontroller::instance.get(), b.nos);
}

// The body to push is chosen while running: the stunt controller's car as long as there is a
// Custom, otherwise the level controller's HondaCar.
TEST(noscontroller, InTheTemplateDrivingSceneItPushesTheStuntControllersCar) {
    TestWorld w;
    Boost b(w);
    engine::Rigidbody* stuntCar = nullptr;
    w.build([&] {
        GameObject* carObject = w.make("StuntCar");
        carObject->transform().setPosition({0.0f, 0.0f, -300.0f}); // well clear of the other car
        stuntCar = carObject->addComponent<engine::Rigidbody>();
        stuntCar->useGravity = false;
        carObject->addComponent<engine::BoxCollider>();
        auto* stunt = w.make("StuntController")->addComponent<game::Custom>();
        stunt->corolla_car = stuntCar;
    });
    w.step();
    EXPECT_EQ(b.nos->carBody(), stuntCar);
    b.nos->mouseDown();
    w.step(30);
    // Unturned, so along +Z; the main scene's car is left alone.
    EXPECT_NEAR(stuntCar->velocity().z, 3.0f, 0.05f);
    EXPECT_NEAR(b.body->velocity().x, 0.0f, 1e-4f);
    b.nos->mouseUp();
    // Without the stunt controller the boost is back on the main scene's car.
    w->destroy(&game::Custom::instance->gameObject());
    // One frame passes so that the removal has taken effect before the body is looked up again.
    w.step();
    EXPECT_EQ(b.nos->carBody(), b.body);
}

TEST(noscontroller, TheSteadyFlameBurnsExactlyWhileTheBoostDoes) {
    // Each way a burning boost ends puts the flame out at once.
    struct Case {
        const char* how;
        std::function<void(TestWorld&, Boost&)> end;
    };
    // The case that runs dry adds its 3.2 s to the 1.0 s burned before it, 4.2 s in all, which is
    // past the 4 s of a full gauge.
    const Case cases[] = {
        {"released", [](TestWorld&, Boost& b) { b.nos->mouseUp(); }},
        {"ran dry while held", [](TestWorld& w, Boost&) { w.advance(3.2f); }},
        {"controller switched off", [](TestWorld&, Boost& b) { b.nos->setEnabled(false); }},
    };
    // Every case gets a fresh world, so each starts from a full gauge and an unlit flame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TestWorld w;
        Boost b(w);
        EXPECT_FALSE(b.burn->activeSelf());
        b.nos->mouseDown();
        EXPECT_TRUE(b.burn->activeSelf());
        // Long after the opening burst has gone out, the steady flame still burns.
        w.advance(1.0f);
        EXPECT_FALSE(b.flames());
        EXPECT_TRUE(b.burn->activeSelf());
        c.end(w, b);
        w.step();
        EXPECT_FALSE(b.burn->activeSelf());
    }
}

// A press on an empty gauge must not light the steady flame, but it must not spoil the next press
// either: after a release and a partial refill, flame and boost both work again.
TEST(noscontroller, NoFlameOnAnEmptyGaugeAndItRelightsOnceRefilled) {
    TestWorld w;
    Boost b(w);
    b.gauge->setFillAmount(0.0f);
    b.nos->mouseDown();
    w.advance(0.5f);
    EXPECT_FALSE(b.burn->activeSelf());
    b.nos->mouseUp();
    w.advance(2.0f); // refills to a fifth
    b.nos->mouseDown();
    w.step();
    EXPECT_TRUE(b.burn->activeSelf());
    EXPECT_TRUE(b.car->isBoosting());
}
