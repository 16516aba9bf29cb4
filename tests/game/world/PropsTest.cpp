/*
 * Runs small scene components in a bare test world and checks the values they leave on transforms,
 * lights, the camera and the UI. Each test wires its objects inside build() and then lets time
 * pass, by step() for a number of frames or by advance() for seconds. Several expected figures are
 * worked out at 60 frames a second, so they depend on the world's step length. Some components
 * follow the whole game clock and others their own start, which is why the light tests let time
 * run before building anything.
 */
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/world/LightAdjuster.h"
#include "game/world/Rotate.h"
#include "game/world/Rotator.h"
#include "game/world/WaypointController.h"
#include "game/world/destroy.h"
#include "game/world/rotateit.h"
#include "game/world/slowmoacript.h"
#include "game/world/weaponRotate.h"
#include "support/TestWorld.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using testing_support::TestWorld;

namespace {

bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

/// A mover on a path of `points`.
game::WaypointController* mover(TestWorld& w, const std::vector<Vec3>& points, Vec3 start) {
    game::WaypointController* m = nullptr;
    w.build([&] {
        GameObject* o = w.make("Bus");
        o->transform().setPosition(start);
        m = o->addComponent<game::WaypointController>();
        for (const Vec3& p : points) {
            GameObject* wp = w.make("Waypoint");
            wp->transform().setPosition(p);
            m->waypoints.push_back(wp);
        }
    });
    return m;
}

} // namespace

TEST(WaypointController, LoopsThroughThePathForEver) {
    TestWorld w;
    // 10 m legs at 5 m/s: each waypoint is reached every two seconds.
    auto* m = mover(w, {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, {0, 0, 0});
    w.step();
    EXPECT_EQ(m->lastWaypointIndex, 2);
    std::vector<int> visited;
    int last = m->targetWaypointIndex;
    // The way back from (0,0,10) to (10,0,0) is a diagonal of about 14.1 m, or 2.8 s, so the fifth
    // change of target falls near 10.8 s, inside these 13 s.
    for (int frame = 0; frame < 60 * 13; ++frame) {
        w.step();
        if (m->targetWaypointIndex != last) {
            last = m->targetWaypointIndex;
            visited.push_back(last);
        }
    }
    ASSERT_GE(visited.size(), 5u);
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 5), (std::vector<int>{1, 2, 0, 1, 2}));
}

TEST(WaypointController, EasesRoundToFaceItsTarget) {
    TestWorld w;
    auto* m = mover(w, {{100, 0, 0}}, {0, 0, 0});
    w.step();
    // The mover starts facing +z, so the dot product with +x is the sine of the angle turned:
    // below 0.2 means under about 12 degrees after one frame.
    const float first = glm::dot(m->transform().forward(), Vec3(1, 0, 0));
    EXPECT_LT(first, 0.2f); // an eased turn, not a snap
    w.advance(3.0f);
    EXPECT_GT(glm::dot(m->transform().forward(), Vec3(1, 0, 0)), 0.999f);
}

TEST(WaypointController, OnItsTargetItSwitchesInTheSameFrameAndMovesOn) {
    TestWorld w;
    // The first waypoint is only 0.05 m away, within reach at the start. The frame that switches
    // to the second still moves a full 5 / 60 = 0.083 m, so no frame is lost at a waypoint.
    auto* m = mover(w, {{0, 0, 0.05f}, {0, 0, 10}}, {0, 0, 0});
    w.step();
    EXPECT_EQ(m->targetWaypointIndex, 1);
    EXPECT_GT(m->transform().position().z, 0.05f);
    EXPECT_NEAR(m->transform().position().z, 5.0f / 60.0f, 1e-4f);
}

TEST(WaypointController, AnEmptyPathOrABadStartLeavesItStill) {
    // 0 stands for an empty path, 3 lies past the end of a path of two and -1 before its start.
    // None of them may be used to index the list.
    for (int start : {0, 3, -1}) {
        TestWorld w;
        auto* m =
            mover(w, start == 0 ? std::vector<Vec3>{} : std::vector<Vec3>{{5, 0, 0}, {9, 0, 0}}, {1, 2, 3});
        m->targetWaypointIndex = start;
        w.step(10);
        EXPECT_TRUE(near(m->transform().position(), {1, 2, 3}));
        EXPECT_TRUE(engine::logContains("it stays put"));
    }
}

TEST(LightAdjuster, RangeGrowsWithGameTimeOnceOrAsATriangle) {
    TestWorld w;
    w.advance(30.0f); // the level opens half a minute into the game
    engine::Light* once = nullptr;
    engine::Light* wave = nullptr;
    game::LightAdjuster* onceAdjuster = nullptr;
    w.build([&] {
        GameObject* a = w.make("Lamp");
        once = a->addComponent<engine::Light>();
        onceAdjuster = a->addComponent<game::LightAdjuster>();
        onceAdjuster->changeRange = true;
        GameObject* b = w.make("Beacon");
        wave = b->addComponent<engine::Light>();
        auto* adjust = b->addComponent<game::LightAdjuster>();
        adjust->changeIntensity = true;
        adjust->repeatIntensity = true;
        adjust->intensitySpeed = 2.0f;
        adjust->maxIntensity = 4.0f;
    });
    w.step();
    // The range follows game time, not the light's age, so it is 30 in the first frame. The
    // adjuster then clears its own flag and the range stays put.
    EXPECT_NEAR(once->range, 30.0f, 0.05f);
    EXPECT_FALSE(onceAdjuster->changeRange);
    w.advance(2.0f);
    EXPECT_NEAR(once->range, 30.0f, 0.05f);
    // 2 × 32 s = 64 on a 0..4 triangle of period 8: at the bottom.
    EXPECT_NEAR(wave->intensity, game::LightAdjuster::pingPong(2.0f * engine::Time::time(), 4.0f), 1e-4f);
    struct Case {
        float t;
        float value;
    };
    // The triangle climbs to 4 and falls back over the next 4 seconds: 5 gives 8 - 5 = 3, and 9
    // has begun the next period at 1.
    for (auto [t, value] : {Case{0, 0}, {1, 1}, {4, 4}, {5, 3}, {8, 0}, {9, 1}}) {
        EXPECT_NEAR(game::LightAdjuster::pingPong(t, 4.0f), value, 1e-5f) << t;
    }
}

TEST(LightAdjuster, ColourBlendsFromTheStartOfTheLight) {
    TestWorld w;
    // The ten seconds before the light exists must not count; with them the blend would be over in
    // the first frame.
    w.advance(10.0f);
    engine::Light* blend = nullptr;
    engine::Light* sine = nullptr;
    w.build([&] {
        GameObject* a = w.make("Blend");
        blend = a->addComponent<engine::Light>();
        auto* adjust = a->addComponent<game::LightAdjuster>();
        adjust->changeColors = true;
        adjust->colorSpeed = 2.0f;
        adjust->startColor = {1, 0, 0, 1};
        adjust->endColor = {0, 0, 1, 1};
        GameObject* b = w.make("Sine");
        sine = b->addComponent<engine::Light>();
        auto* wave = b->addComponent<game::LightAdjuster>();
        wave->changeColors = true;
        wave->repeatColor = true;
        wave->startColor = {1, 1, 1, 1};
        wave->endColor = {0, 0, 0, 1};
    });
    w.step();
    w.advance(0.25f);
    // A quarter second at speed 2 is half way from red to blue; the tolerance takes in the extra
    // frame stepped before.
    EXPECT_NEAR(blend->color.x, 0.5f, 0.05f);
    // 0.55 s at speed 2 would be 1.1, so the blend has to stop at the end colour.
    w.advance(0.3f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(blend->color, Vec4(0, 0, 1, 1), 1e-6f)));
    // Through the negative half of the sine (pi..2pi seconds in) it rests on the start colour.
    w.advance(3.8f - 0.55f);
    // The sine of 3.8 is about -0.61. Without a limit at zero the blend would run past the start
    // colour.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(sine->color, Vec4(1, 1, 1, 1), 1e-6f)));
}

TEST(Spinners, TurnAtTheirRatesAboutTheVertical) {
    TestWorld w;
    GameObject *turntable = nullptr, *slow = nullptr, *curved = nullptr;
    w.build([&] {
        turntable = w.make("Turntable");
        turntable->transform().setEulerAngles({0, 10, 0});
        turntable->addComponent<game::Rotate>();
        slow = w.make("Slow");
        slow->addComponent<game::rotateit>();
        curved = w.make("Curved");
        curved->transform().setEulerAngles({20, 0, 15});
        auto* r = curved->addComponent<game::Rotator>();
        r->curve = engine::AnimationCurve::constant(1.0f);
        r->speed = 3.0f;
    });
    w.step();
    // The Rotator flattens pitch and roll in its first frame.
    EXPECT_NEAR(curved->transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(curved->transform().eulerAngles().z, 0.0f, 1e-3f);
    w.step(59);
    // Sixty frames make one second: 100 degrees for Rotate, 1 for rotateit, and 3 per frame for
    // the Rotator, whose constant curve of 1 leaves its speed unscaled.
    EXPECT_NEAR(turntable->transform().eulerAngles().y, 10.0f + 100.0f, 0.5f);
    EXPECT_NEAR(slow->transform().eulerAngles().y, 1.0f, 0.05f);
    EXPECT_NEAR(curved->transform().eulerAngles().y, 60 * 3.0f, 0.5f);
}

TEST(weaponRotate, OrbitsSlowlyAloneAndFollowsOneMovingFinger) {
    TestWorld w;
    game::weaponRotate* orbit = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* pivot = nullptr;
    w.build([&] {
        GameObject* cam = w.make("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<engine::Camera>();
        camera->fieldOfView = 40.0f;
        pivot = w.make("Vehicle");
        pivot->transform().setPosition({0, 0, 0});
        GameObject* rig = w.make("Rig");
        rig->transform().setPosition({0, 2, -8});
        orbit = rig->addComponent<game::weaponRotate>();
        orbit->vehicleRoot = pivot;
    });
    // Left alone, the orbit settles at a slow 0.1 and the view widens from 40 to past 59.
    w.advance(5.0f);
    EXPECT_NEAR(orbit->x, 0.1f, 1e-3f);
    EXPECT_GT(camera->fieldOfView, 59.0f);
    // The rig keeps its distance to the pivot while it turns round it.
    const Vec3 p = orbit->transform().position();
    EXPECT_NEAR(glm::length(Vec3(p.x, 0, p.z)), 8.0f, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);

    auto& input = engine::Input::current();
    input.touchDown(1, {600, 300});
    w.step();
    const float held = orbit->x;
    w.step(); // a finger resting on the screen changes nothing
    EXPECT_FLOAT_EQ(orbit->x, held);
    // The finger moves 10 pixels a frame, well over the clamp, and the 120 frames give the eased
    // value time to settle.
    for (int i = 0; i < 120; ++i) {
        input.touchMove(1, {600.0f + 10.0f * float(i + 1), 300});
        w.step();
    }
    // Movement per frame is clamped to 2, times the rotate speed.
    EXPECT_NEAR(orbit->x, 10.0f, 0.1f);
    EXPECT_LT(camera->fieldOfView, 56.0f);
    EXPECT_GE(camera->fieldOfView, 50.0f);
    input.touchUp(1, {2000, 300});
}

TEST(slowmoacript, ShowsTheToggleStateThroughItsImageAndChild) {
    TestWorld w;
    engine::Toggle* toggle = nullptr;
    engine::Image* image = nullptr;
    GameObject* on = nullptr;
    w.build([&] {
        GameObject* button = w.make("SlowMo");
        image = button->addComponent<engine::Image>();
        toggle = button->addComponent<engine::Toggle>();
        on = w.make("OnLook", button);
        w.make("Watcher")->addComponent<game::slowmoacript>()->button1 = button;
    });
    // The image is the off look and the child the on look, so just one of them shows at a time;
    // the three states cover both directions of change.
    for (bool state : {true, false, true}) {
        toggle->setIsOn(state);
        w.step();
        EXPECT_EQ(image->enabled(), !state);
        EXPECT_EQ(on->activeSelf(), state);
    }
}

TEST(destroy, RemovesItsObjectTenSecondsAfterItStarts) {
    TestWorld w;
    w.build([&] { w.make("Debris")->addComponent<game::destroy>(); });
    // 9.9 s and then 10.1 s bracket the ten-second life.
    w.advance(9.9f);
    EXPECT_NE(w->find("Debris"), nullptr);
    w.advance(0.2f);
    EXPECT_EQ(w->find("Debris"), nullptr);
}
