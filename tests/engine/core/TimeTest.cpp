// Game time: frame durations scaled by the time scale, the whole-nanosecond clock that makes waits
// end on an exact frame, and the fixed steps owed by scaled time.
#include "engine/core/World.h"

#include "tests/engine/core/CoreTestSupport.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

using testing_support::TestWorld;

/// Counts fixed steps and keeps the frame duration seen inside them.
class StepCounter : public Component {
public:
    // Counts fixed steps since this component started. Tests compare differences of it, because
    // fixed steps that ran before the start are not in it.
    int steps = 0;
    std::vector<float> fixedDeltas;
    void fixedUpdate() override {
        ++steps;
        fixedDeltas.push_back(Time::deltaTime());
        // Checked from inside the hook because the flag has to be true only while fixed steps run.
        // update() makes the opposite check, so any frame that runs both hooks tests both values.
        EXPECT_TRUE(world().inFixedStep());
    }
    void update() override { EXPECT_FALSE(world().inFixedStep()); }
};

/// Notes the frame on which its wait, its delayed call and its real-time wait end.
class WaitProbe : public Component {
public:
    // In all three fields -1 means not ended yet. Frame numbers start at 0, so -1 cannot be
    // mistaken for a real result.
    int64_t waitEnded = -1;
    int64_t callRan = -1;
    int64_t realWaitEnded = -1;
    // The routine suspends at co_await, and the line after it runs on the frame that resumes it,
    // so the frame number read there is the frame on which the wait ended. The length is taken by
    // value and so lives in the coroutine's own frame while it is suspended.
    Routine waitFor(float seconds) {
        co_await wait_seconds(seconds);
        waitEnded = Time::frameCount();
    }
    Routine waitReal(float seconds) {
        co_await wait_realtime(seconds);
        realWaitEnded = Time::frameCount();
    }
    // Starts a routine wait and a delayed call of the same length at the same clock reading, so
    // tests can demand the same end frame from both. The real-time wait is not part of this; a
    // test that needs it starts waitReal() itself.
    void arm(float seconds) {
        startRoutine(waitFor(seconds));
        invoke("probe", seconds, [this] { callRan = Time::frameCount(); });
    }
};

TEST(TimeTest, FrameDurationIsScaledAndRealDurationIsNot) {
    struct Case {
        float scale;
        int64_t frameNanos;
    };
    // The first entry spells out Case so that the element type of the list can be deduced; the
    // bare braces after it then convert to that type.
    for (auto [scale, frameNanos] : {Case{1.0f, TestWorld::kFrameNanos},
                                     {0.5f, TestWorld::kFrameNanos},
                                     {2.0f, 33'333'333},
                                     {0.0f, TestWorld::kFrameNanos},
                                     {1.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << " frame " << frameNanos);
        TestWorld tw;
        tw.setFrameNanos(frameNanos);
        // Goes through the static setter, which acts on the current world, so tw has to exist
        // before this call.
        Time::setTimeScale(scale);
        tw.step(10);
        const double real = double(frameNanos) * 1e-9;
        EXPECT_FLOAT_EQ(Time::timeScale(), scale);
        EXPECT_NEAR(Time::deltaTime(), real * scale, 1e-7);
        EXPECT_NEAR(Time::unscaledDeltaTime(), real, 1e-7);
        // Rounding a scaled frame to whole nanoseconds shifts the clock by at most half a
        // nanosecond. Over ten frames that is 5 ns, inside the 10 ns tolerance.
        EXPECT_NEAR(tw->time(), 10 * real * scale, 1e-8);
        EXPECT_NEAR(tw->unscaledTime(), 10 * real, 1e-8);
        // Frames count even when they add no time: the cases with scale 0 and with a frame of 0 ns
        // also reach 10.
        EXPECT_EQ(Time::frameCount(), 10);
        EXPECT_EQ(tw->unscaledTimeNanos(), 10 * frameNanos);
    }
}

TEST(TimeTest, OutOfRangeTimeScalesAreClampedWithALogLine) {
    struct Case {
        float asked;
        float kept;
        bool logged;
    };
    // NaN has to end up as 0 and be logged like the other bad values. It fails every ordered
    // comparison, so a clamp built only on less-than tests could let it through. The 0.25 case
    // checks that a value in range is kept without a log line.
    for (auto [asked, kept, logged] : {Case{-1.0f, 0.0f, true},
                                       {std::numeric_limits<float>::quiet_NaN(), 0.0f, true},
                                       {250.0f, 100.0f, true},
                                       {0.25f, 0.25f, false}}) {
        TestWorld tw;
        clearLogLines();
        tw->setTimeScale(asked);
        EXPECT_EQ(tw->timeScale(), kept) << asked;
        EXPECT_EQ(logContains("time scale"), logged) << asked;
    }
    TestWorld tw;
    tw.setFrameNanos(-5);
    tw.step();
    EXPECT_EQ(tw->unscaledTimeNanos(), 0) << "a negative frame duration counts as none";
}

TEST(TimeTest, WaitsEndOnTheFirstFrameWhoseClockReachesThem) {
    struct Case {
        float scale;
        int64_t frameNanos;
        float seconds;
        int64_t frame;
    };
    // Frame lengths that do not divide a second evenly are rounded up, so that the expected frame
    // really reaches the due time: 30 x 33'333'334 ns is 1'000'000'020 ns, while 30 x 33'333'333
    // ns would stop 10 ns short and push the end to frame 31. A 0.01 s wait is shorter than one
    // frame and ends on frame 1.
    for (auto [scale, frameNanos, seconds, frame] : {
             Case{1.0f, TestWorld::kFrameNanos, 1.0f, 60}, // not 59, not 61
             {0.5f, TestWorld::kFrameNanos, 2.0f, 240},
             {1.0f, TestWorld::kFrameNanos, 0.5f, 30},
             {2.0f, TestWorld::kFrameNanos, 1.0f, 30},
             {1.0f, TestWorld::kFrameNanos, 10.0f, 600},
             {1.0f, 33'333'334, 1.0f, 30},
             {1.0f, 6'944'445, 1.0f, 144},
             {1.0f, TestWorld::kFrameNanos, 0.01f, 1},
         }) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << scale << " frame " << frameNanos << " wait " << seconds);
        TestWorld tw;
        tw.setFrameNanos(frameNanos);
        tw->setTimeScale(scale);
        auto* probe = tw.make("probe")->addComponent<WaitProbe>();
        probe->arm(seconds);
        // The five extra frames let a wait that ends slightly late record its real frame, which
        // tells more in a failure than -1.
        tw.step(static_cast<int>(frame) + 5);
        EXPECT_EQ(probe->waitEnded, frame);
        EXPECT_EQ(probe->callRan, frame);
    }

    // Started in the middle of a run, the same wait still takes exactly its length.
    TestWorld tw;
    auto* probe = tw.make("probe")->addComponent<WaitProbe>();
    tw.step(37);
    probe->arm(1.0f);
    tw.step(70);
    // Armed after frame 37, a wait of one second takes 60 frames: 37 + 60 = 97.
    EXPECT_EQ(probe->waitEnded, 97);
    EXPECT_EQ(probe->callRan, 97);
}

TEST(TimeTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    TestWorld tw;
    auto* probe = tw.make("probe")->addComponent<WaitProbe>();
    auto* counter = tw.make("counter")->addComponent<StepCounter>();
    tw.step(10);
    const int stepsBefore = counter->steps;
    probe->arm(0.5f);
    probe->startRoutine(probe->waitReal(0.5f));
    tw->setTimeScale(0.0f);
    // The clock stands at frame 10 when the waits are armed. Half a real second is 30 frames, so
    // the real-time wait ends on frame 40, while the scaled waits make no progress through all 600
    // frames.
    tw.step(600);
    EXPECT_EQ(tw->gameTimeNanos(), 10 * TestWorld::kFrameNanos);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(counter->steps, stepsBefore) << "no fixed steps at time scale 0";
    EXPECT_EQ(probe->waitEnded, -1);
    EXPECT_EQ(probe->callRan, -1);
    EXPECT_EQ(probe->realWaitEnded, 40) << "real-time waits ignore the time scale";

    // Back to normal: the frozen waits resume where they stopped.
    tw->setTimeScale(1.0f);
    // The frozen stretch ended on frame 610. None of the 0.5 s had been used up by then, so the
    // full 30 frames follow and both waits end on 640.
    tw.step(30);
    EXPECT_EQ(probe->waitEnded, 640);
    EXPECT_EQ(probe->callRan, 640);
    EXPECT_EQ(counter->steps, stepsBefore + 30);
}

TEST(TimeTest, FixedStepsFollowScaledTime) {
    struct Case {
        const char* name;
        int64_t frameNanos;
        float scale;
        std::vector<int> perFrame; ///< steps owed by each of the first frames
    };
    // Each list starts with the second frame, since the first is spent on starting the counter. At
    // half speed a frame adds half a fixed step: frame 1 owes nothing, frame 2 completes a step,
    // frame 3 owes nothing, hence 1, 0, 1, 0. A stalled frame of 1 s would owe 60 steps and is cut
    // to the cap.
    const std::vector<Case> cases = {
        {"60 fps", TestWorld::kFrameNanos, 1.0f, {1, 1, 1, 1, 1, 1}},
        {"60 fps at half speed", TestWorld::kFrameNanos, 0.5f, {1, 0, 1, 0, 1, 0}},
        {"30 fps", 33'333'334, 1.0f, {2, 2, 2, 2, 2, 2}},
        {"120 fps", 8'333'334, 1.0f, {1, 0, 1, 0, 1, 0}},
        {"60 fps at double speed", TestWorld::kFrameNanos, 2.0f, {2, 2, 2, 2, 2, 2}},
        {"frozen", TestWorld::kFrameNanos, 0.0f, {0, 0, 0, 0, 0, 0}},
        {"a stalled frame is capped",
         1'000'000'000,
         1.0f,
         {World::kMaxStepsPerFrame, World::kMaxStepsPerFrame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        tw.setFrameNanos(c.frameNanos);
        tw->setTimeScale(c.scale);
        auto* counter = tw.make("counter")->addComponent<StepCounter>();
        tw.step(); // the counter starts in the first frame; fixed steps come before the start pass
        std::vector<int> seen;
        for (size_t i = 0; i < c.perFrame.size(); ++i) {
            const int before = counter->steps;
            tw.step();
            seen.push_back(counter->steps - before);
        }
        EXPECT_EQ(seen, c.perFrame);
        // The frozen case has no entries to check here. In the others the value must stay 1/60 s
        // however long or scaled the frame was, even for the stalled one.
        for (float dt : counter->fixedDeltas) {
            EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f) << "deltaTime inside fixedUpdate is the fixed step";
        }
    }
}

TEST(TimeTest, FixedStepCountHasNoDriftOverALongRun) {
    struct Case {
        int64_t frameNanos;
        float scale;
        int frames;
        int expectedSteps;
    };
    // An hour at 60 fps, ten minutes at half speed, and a frame rate that does not divide 1/60 s.
    for (auto [frameNanos, scale, frames, expected] : {Case{TestWorld::kFrameNanos, 1.0f, 216'000, 216'000},
                                                       {TestWorld::kFrameNanos, 0.5f, 36'000, 18'000},
                                                       {6'944'445, 1.0f, 144 * 600, 36'000},
                                                       {20'000'000, 0.3f, 10'000, 3'600}}) {
        SCOPED_TRACE(testing::Message() << frameNanos << " ns x" << scale);
        World world; // bare: the count is the world's own, whatever the systems do
        int steps = 0;
        struct Counter : Component {
            int* n = nullptr;
            void fixedUpdate() override { ++*n; }
        };
        world.createObject("c")->addComponent<Counter>()->n = &steps;
        world.setTimeScale(scale);
        world.frame(frameNanos); // started in this frame, after its fixed step
        for (int i = 1; i < frames; ++i) {
            world.frame(frameNanos);
        }
        // What the clock owes, whole steps of 1/60 s of the total scaled time.
        const int64_t owed = world.gameTimeNanos() * 60 / 1'000'000'000;
        EXPECT_EQ(owed, expected);
        // Steps the first frame owed before the counter had started, rounded to whole nanoseconds
        // and then divided as integers. At 20 ms and scale 0.3 that is 6'000'000 x 60 /
        // 1'000'000'000 = 0, so all 3'600 steps are seen; a first frame that owes one step leaves
        // the counter one short of the expected total.
        const int64_t firstFrameSteps = (std::llround(double(frameNanos) * scale) * 60) / 1'000'000'000;
        EXPECT_EQ(steps, expected - firstFrameSteps);
    }
}

TEST(TimeTest, TheStaticAccessorsReadTheCurrentWorld) {
    TestWorld a;
    a->setTimeScale(0.5f);
    a.step(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::time(), 3 * 0.5 * TestWorld::kFrameNanos * 1e-9, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 3 * TestWorld::kFrameNanos * 1e-9, 1e-6);
    {
        // The inner scope matters: b must be destroyed before the last checks, which expect a to
        // be current again with its frame count of 3 untouched.
        TestWorld b; // a second world becomes current while it lives
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
    EXPECT_EQ(World::current(), &a.world());
    EXPECT_EQ(Time::frameCount(), 3);
}

} // namespace
} // namespace engine
