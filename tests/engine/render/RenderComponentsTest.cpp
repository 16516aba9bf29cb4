// The render data that game code drives headless: which camera draws, quality levels, particle and
// trail state, animation triggers and curves, and post-processing values.
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using testing_support::TestWorld;

// The quality level is global and would leak into later tests. Restoring it in a destructor also
// covers a test that leaves early through a failed ASSERT. It sets level 5, the highest, and not
// whatever level was in force before.
struct QualityRestore {
    ~QualityRestore() { engine::QualitySettings::setQualityLevel(5); }
};

// The three cameras separate the conditions: the deepest value, 5, is on a disabled camera, so
// depth alone must not decide. Hiding an object then rules out its camera although the component
// itself is still enabled.
TEST(CameraTest, TheEnabledCameraWithTheHighestDepthOnAShownObjectDraws) {
    TestWorld tw;
    auto* low = tw.make("Low")->addComponent<engine::Camera>();
    auto* high = tw.make("High")->addComponent<engine::Camera>();
    auto* off = tw.make("Off")->addComponent<engine::Camera>();
    low->depth = -1;
    high->depth = 1;
    off->depth = 5;
    off->setEnabled(false);
    EXPECT_EQ(engine::Camera::current(tw.world()), high);
    high->gameObject().setActive(false);
    EXPECT_EQ(engine::Camera::current(tw.world()), low);
    // Tagging the camera with the lowest depth shows that the tag plays no part in current(), and
    // depth none in main().
    low->gameObject().setTag("MainCamera");
    off->setEnabled(true);
    EXPECT_EQ(engine::Camera::current(tw.world()), off);
    EXPECT_EQ(engine::Camera::main(), low) << "the main camera is the tagged one";
}

// The camera sits at z -10 with no rotation and looks along +Z, so the origin lands in the middle
// of a 1280 x 720 screen, at 640, 360.
TEST(CameraTest, ScreenPointsFollowTheLeftHandedFrame) {
    TestWorld tw;
    auto* cam = tw.make("Cam")->addComponent<engine::Camera>();
    cam->transform().setPosition({0, 0, -10});
    struct Case {
        Vec3 world;
        float x;
        float y;
    };
    // An x of 1 and a y of -1 are not pixel positions but markers: they pick the branches below
    // that only ask for right of centre or above centre. That keeps the test free of the camera's
    // field of view.
    for (auto [p, x, y] : {Case{{0, 0, 0}, 640, 360}, Case{{3, 0, 0}, 1, 360}, Case{{0, 3, 0}, 640, -1}}) {
        const Vec3 s = cam->worldToScreenPoint(p, 1280, 720);
        // Depth along the view direction, not straight-line distance: the point at x 3 is about
        // 10.44 away yet still gives 10.
        EXPECT_NEAR(s.z, 10.0f, 1e-3f) << "distance in front";
        // +X is to the right on screen and +Y is up (a smaller y from the top).
        if (x > 1)
            EXPECT_NEAR(s.x, x, 0.5f);
        else
            EXPECT_GT(s.x, 640.0f);
        if (y > 0)
            EXPECT_NEAR(s.y, y, 0.5f);
        else
            EXPECT_LT(s.y, 360.0f);
    }
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -20}, 1280, 720).z, 0.0f) << "behind the camera";
}

TEST(QualitySettingsTest, LevelsApplyAtOnceAndBadIndexesAreRefused) {
    QualityRestore restore;
    const auto names = engine::QualitySettings::names();
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.front(), "Very Low");
    EXPECT_EQ(names.back(), "Ultra");
    // Starts from a known level, so the step to 1 is a real change and the counter must rise by
    // exactly one. The counter is compared with a saved value because it runs on from earlier
    // changes.
    engine::QualitySettings::setQualityLevel(5);
    const unsigned changes = engine::QualitySettings::changeCount();
    engine::QualitySettings::setQualityLevel(1);
    EXPECT_EQ(engine::QualitySettings::qualityLevel(), 1);
    EXPECT_FALSE(engine::QualitySettings::current().shadows);
    EXPECT_LT(engine::QualitySettings::current().renderScale, 1.0f);
    EXPECT_EQ(engine::QualitySettings::changeCount(), changes + 1);
    // Cost never falls as the level rises.
    for (int i = 1; i < engine::QualitySettings::levelCount(); ++i) {
        // Comparing neighbours is enough to order all the levels. The shadows flag is cast to int
        // so that off, 0, ranks below on, 1.
        const auto& a = engine::QualitySettings::level(i - 1);
        const auto& b = engine::QualitySettings::level(i);
        EXPECT_LE(a.renderScale, b.renderScale);
        EXPECT_LE(a.effectDetail, b.effectDetail);
        EXPECT_LE(int(a.shadows), int(b.shadows));
    }
    // The values just outside both ends of 0 to 5, and one far beyond. Level 1 must survive all
    // three.
    for (int bad : {-1, 6, 99}) {
        engine::clearLogLines();
        engine::QualitySettings::setQualityLevel(bad);
        EXPECT_EQ(engine::QualitySettings::qualityLevel(), 1);
        EXPECT_TRUE(engine::logContains("no level"));
    }
}

// The numbers set here drive the expectations below: 20 particles a second, each living 1 second,
// and at most 50 at once.
class ParticleSystemTest : public ::testing::Test {
protected:
    engine::ParticleSystem* make(bool playOnAwake = false) {
        engine::ParticleSystem* ps = nullptr;
        // The fields are set inside the build callback, so playOnAwake already has its value when
        // build returns and the test looks at the system.
        tw.build([&] {
            ps = tw.make("Sparks")->addComponent<engine::ParticleSystem>();
            ps->playOnAwake = playOnAwake;
            ps->startLifetime = 1.0f;
            ps->rateOverTime = 20.0f;
            ps->maxParticles = 50;
        });
        return ps;
    }
    TestWorld tw;
    // Declared after the world, so it is destroyed first and the level is put back while the world
    // still exists.
    QualityRestore restore;
};

// The second burst of 30 has room for only 20. Particles age although the system is not playing,
// so 1.05 seconds outlasts their 1 second life and leaves nothing alive.
TEST_F(ParticleSystemTest, BurstsAreCappedAndDieAfterTheirLifetime) {
    engine::ParticleSystem* ps = make();
    ps->emit(30);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->emit(30);
    EXPECT_EQ(ps->particleCount(), 50) << "maxParticles caps bursts";
    EXPECT_FALSE(ps->isPlaying()) << "a burst does not start emission";
    tw.advance(1.05f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, PlayingEmitsAtItsRateScaledByEffectDetailAndStopEndsEmission) {
    struct Case {
        int quality;
        int expected;
    };
    // At level 5 half a second at 20 a second gives 10. Level 0 expects about 2, so its effect
    // detail has to cut the rate to roughly a fifth. The tolerance of 1 absorbs where the emission
    // falls between steps.
    for (auto [quality, expected] : {Case{5, 10}, Case{0, 2}}) {
        SCOPED_TRACE(quality);
        engine::QualitySettings::setQualityLevel(quality);
        engine::ParticleSystem* ps = make();
        ps->play();
        tw.advance(0.5f);
        EXPECT_NEAR(ps->particleCount(), expected, 1);
        ps->stop();
        const int before = ps->particleCount();
        // The oldest particles are only about 0.8 seconds old after this, short of their lifetime,
        // so a falling count cannot hide new ones. Emission at the full rate would have added
        // about 6.
        tw.advance(0.3f);
        EXPECT_LE(ps->particleCount(), before) << "stopped systems emit nothing more";
        // Passing true also removes the living particles, where a plain stop lets them finish.
        ps->stop(true);
        EXPECT_EQ(ps->particleCount(), 0);
    }
}

// Hiding both stops and clears the system, so the count after showing it starts from zero. That
// makes the frozen second a clear test: the system is playing, and still nothing may appear.
TEST_F(ParticleSystemTest, HidingClearsShowingWithPlayOnAwakeBurstsAgainAndTimeScaleZeroFreezes) {
    engine::ParticleSystem* ps = make(true);
    EXPECT_TRUE(ps->isPlaying());
    tw.advance(0.5f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->gameObject().setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject().setActive(true);
    EXPECT_TRUE(ps->isPlaying());
    tw->setTimeScale(0.0f);
    tw.advance(1.0f);
    EXPECT_EQ(ps->particleCount(), 0) << "frozen time emits nothing";
    tw->setTimeScale(1.0f);
}

// The checks fall on either side of the 0.5 second duration, at 0.45 and 0.55. The particles live
// for 1 second, so isAlive stays true after isPlaying turns false.
TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDuration) {
    engine::ParticleSystem* ps = make();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->play();
    tw.advance(0.45f);
    EXPECT_TRUE(ps->isPlaying());
    tw.advance(0.1f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive()) << "its particles live on";
}

TEST(TrailRendererTest, RecordsWhileEmittingAndShrinksAwayWhenOff) {
    TestWorld tw;
    engine::TrailRenderer* trail = nullptr;
    tw.build([&] {
        trail = tw.make("Exhaust")->addComponent<engine::TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.2f;
    });
    // Each move is a whole unit, well beyond the 0.2 minimum, so every step adds one point. The
    // later move to 9.05 is only 0.05 from the last point and adds none.
    for (int i = 0; i < 10; ++i) {
        trail->transform().setPosition({0, 0, float(i)});
        tw.step();
    }
    EXPECT_EQ(trail->positionCount(), 10);
    trail->transform().setPosition({0, 0, 9.05f});
    tw.step();
    EXPECT_EQ(trail->positionCount(), 10) << "closer than minVertexDistance adds nothing";
    trail->emitting = false;
    // The object keeps moving in whole units, so only the emitting flag can be holding back new
    // points.
    for (int i = 0; i < 20; ++i) {
        trail->transform().setPosition({0, 0, 10.0f + float(i)});
        tw.step();
    }
    EXPECT_EQ(trail->positionCount(), 10) << "off: no new points, and none is older than 0.5 s yet";
    tw.advance(0.3f);
    EXPECT_EQ(trail->positionCount(), 0) << "points older than its time have gone";
}

TEST(AnimationCurveTest, HoldsItsEndsAndPassesThroughItsKeys) {
    struct Case {
        bool smooth;
        float t;
        float value;
    };
    // Both curves run from 60 at time 0 to 70 at 0.5, and times outside that range hold the nearer
    // end. The two kinds agree at the midpoint, so 0.1 tells them apart: a fifth of the way,
    // easing gives 3 x 0.04 - 2 x 0.008 = 0.104 and so 61.04, where a straight line would give 62.
    for (auto [smooth, t, value] :
         {Case{false, -1, 60}, Case{false, 0.25f, 65}, Case{false, 0.5f, 70}, Case{false, 9, 70},
          Case{true, 0.25f, 65}, Case{true, 0.5f, 70}, Case{true, 0.1f, 61.04f}}) {
        engine::AnimationCurve c = smooth ? engine::AnimationCurve::easeInOut(0, 60, 0.5f, 70)
                                          : engine::AnimationCurve::linear(0, 60, 0.5f, 70);
        EXPECT_NEAR(c.evaluate(t), value, 0.01f) << "smooth " << smooth << " at " << t;
    }
    // A curve without keys evaluates to zero.
    EXPECT_FLOAT_EQ(engine::AnimationCurve{}.evaluate(3), 0.0f);
}

class AnimationTest : public ::testing::Test {
protected:
    // Gives one object a camera and two clips: ZoomOut plays once over half a second, Bob loops
    // over one second. Only the trigger zoomOut has a transition; it differs from its clip's name
    // in the first letter's case.
    void SetUp() override {
        tw.build([&] {
            engine::GameObject* o = tw.make("ChaseCamera");
            camera = o->addComponent<engine::Camera>();
            camera->fieldOfView = 70;
            anim = o->addComponent<engine::Animation>();
            anim->addClip("ZoomOut").track(engine::AnimatedProperty::FieldOfView,
                                           engine::AnimationCurve::linear(0, 70, 0.5f, 60));
            anim->addClip("Bob", true)
                .track(engine::AnimatedProperty::PositionY, engine::AnimationCurve::linear(0, 0, 1, 1));
            anim->addTransition("zoomOut", "ZoomOut");
        });
    }
    TestWorld tw;
    engine::Camera* camera = nullptr;
    engine::Animation* anim = nullptr;
};

// Taking the transition uses up the trigger at once, before any time passes. Halfway through the
// half second the view is at 65; the slope is 20 degrees a second, so the 0.5 tolerance allows
// about 0.025 seconds of step error. Past the end the last value stays on the camera.
TEST_F(AnimationTest, ATriggerStartsItsClipWhichPlaysOutAndHolds) {
    anim->setTrigger("zoomOut");
    EXPECT_FALSE(anim->isTriggerSet("zoomOut")) << "the transition took it";
    EXPECT_EQ(anim->currentClip(), "ZoomOut");
    tw.advance(0.25f);
    EXPECT_NEAR(camera->fieldOfView, 65.0f, 0.5f);
    tw.advance(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_FALSE(anim->isPlaying());
}

// No transition listens for jump, so it stays set until it is reset by hand. A trigger set while
// the component is disabled is kept too, and starts its clip on enabling, without a step of the
// world.
TEST_F(AnimationTest, UnusedTriggersAreHeldAndADisabledAnimationWaitsForItsEnable) {
    anim->setTrigger("jump");
    EXPECT_TRUE(anim->isTriggerSet("jump"));
    anim->setEnabled(false);
    anim->setTrigger("zoomOut");
    tw.advance(1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f) << "a disabled animation moves nothing";
    anim->setEnabled(true);
    EXPECT_EQ(anim->currentClip(), "ZoomOut");
    anim->resetTrigger("jump");
    EXPECT_FALSE(anim->isTriggerSet("jump"));
}

TEST_F(AnimationTest, LoopingClipsWrapAndUnknownClipsAreLogged) {
    anim->play("Bob");
    // The clip is 1 second long, so 1.25 wraps to 0.25, and height equals time on this curve.
    // Holding the end instead would give 1.
    tw.advance(1.25f);
    EXPECT_NEAR(camera->transform().localPosition().y, 0.25f, 0.03f);
    EXPECT_TRUE(anim->isPlaying());
    engine::clearLogLines();
    // An unknown name must leave the running clip in place as well as log.
    anim->play("Fly");
    EXPECT_TRUE(engine::logContains("Fly"));
    EXPECT_EQ(anim->currentClip(), "Bob");
}

TEST(PostProcessVolumeTest, TheHighestPriorityVolumeWinsAndAbsentEffectsReadZero) {
    TestWorld tw;
    auto* a = tw.make("A")->addComponent<engine::PostProcessVolume>();
    auto* b = tw.make("B")->addComponent<engine::PostProcessVolume>();
    a->profile = engine::PostProcessProfile::withAllEffects();
    // B outranks A although its own profile has no vignette: priority decides, not which effects a
    // volume holds. Disabling B hands the choice to A.
    b->priority = 2;
    EXPECT_EQ(engine::PostProcessVolume::active(tw.world()), b);
    b->setEnabled(false);
    EXPECT_EQ(engine::PostProcessVolume::active(tw.world()), a);

    // The setters write into the volume's own profile, so the values are read back both from the
    // profile and through the volume.
    a->setVignette(0.45f);
    a->setLensDistortion(-31.0f);
    a->setChromaticAberration(1.0f);
    a->setAmbientOcclusion(0.8f);
    a->setFocalLength(116.0f);
    EXPECT_FLOAT_EQ(a->profile->vignette->intensity, 0.45f);
    EXPECT_FLOAT_EQ(a->lensDistortion(), -31.0f);
    EXPECT_FLOAT_EQ(a->profile->depthOfField->focalLength, 116.0f);

    ASSERT_NE(b->profile, nullptr) << "a volume always has a profile";
    engine::clearLogLines();
    // Setting an absent effect logs and does not add it, so the getter still reads zero.
    b->setVignette(0.5f);
    EXPECT_TRUE(engine::logContains("no vignette"));
    EXPECT_FALSE(b->profile->vignette.has_value());
    EXPECT_FLOAT_EQ(b->vignette(), 0.0f);
}

// The ambient light is read before any change and compared again after the block. The inner braces
// matter: they end the world's life before the last check, and that is when the settings must be
// back.
TEST(RenderSettingsTest, ARelaunchPutsTheDefaultsBack) {
    const engine::Vec4 ambient = engine::RenderSettings::ambientLight();
    {
        TestWorld tw;
        engine::RenderSettings::setAmbientLight({0.58431375f, 0.5803922f, 0.7176471f, 0.0f});
        // A negative density is clamped to zero.
        engine::RenderSettings::setFogDensity(-1.0f);
        EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity(), 0.0f);
    }
    EXPECT_EQ(engine::RenderSettings::ambientLight(), ambient);
}

} // namespace
