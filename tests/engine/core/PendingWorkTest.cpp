// What the world reports as still to happen without input: delayed calls, routines, delayed
// destructions and scene loads, each counted while pending and no longer once done or cancelled.
#include "engine/core/Component.h"

#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using core_test::Host;
using testing_support::TestWorld;

Routine waitThenEnd(float seconds) {
    co_await wait_seconds(seconds);
}

TEST(PendingWorkTest, CountsEachKindUntilItIsDone) {
    TestWorld tw;
    auto* h = tw.make("h")->addComponent<Host>();
    tw.step();
    World::PendingWork none = tw->pendingWork();
    EXPECT_EQ(none.delayedCalls, 0u);
    EXPECT_EQ(none.routines, 0u);
    EXPECT_EQ(none.delayedDestroys, 0u);
    EXPECT_FALSE(none.sceneChange);

    h->invoke("soon", 0.5f, [] {});
    h->invoke("cancelled", 0.5f, [] {});
    h->startRoutine("wait", waitThenEnd(1.0f));
    tw->destroy(tw.make("doomed"), 0.25f);
    h->cancelInvoke("cancelled");
    World::PendingWork some = tw->pendingWork();
    EXPECT_EQ(some.delayedCalls, 1u);
    EXPECT_EQ(some.routines, 1u);
    EXPECT_EQ(some.delayedDestroys, 1u);

    tw.advance(0.6f);
    some = tw->pendingWork();
    EXPECT_EQ(some.delayedCalls, 0u);
    EXPECT_EQ(some.routines, 1u);
    EXPECT_EQ(some.delayedDestroys, 0u);
    tw.advance(0.5f);
    EXPECT_EQ(tw->pendingWork().routines, 0u);

    // A stopped routine no longer counts, nor does a repeating call once cancelled.
    const RoutineHandle stopped = h->startRoutine("stopped", waitThenEnd(5.0f));
    h->invokeRepeating("tick", 0.1f, 0.1f, [] {});
    EXPECT_EQ(tw->pendingWork().routines, 1u);
    EXPECT_EQ(tw->pendingWork().delayedCalls, 1u);
    h->stopRoutine(stopped);
    h->cancelInvoke("tick");
    EXPECT_EQ(tw->pendingWork().routines, 0u);
    EXPECT_EQ(tw->pendingWork().delayedCalls, 0u);
}

TEST(PendingWorkTest, AScenePendingOrLoadingIsASceneChange) {
    TestWorld tw;
    tw->setBuildList({{"A", [](SceneBuild&) {}}, {"B", [](SceneBuild& b) { b.step([] {}); }}});
    tw->loadScene("A");
    EXPECT_TRUE(tw->pendingWork().sceneChange);
    tw.step();
    EXPECT_FALSE(tw->pendingWork().sceneChange);

    auto load = tw->loadSceneAsync("B");
    ASSERT_NE(load, nullptr);
    load->allowSceneActivation = false;
    tw.step(3);
    EXPECT_TRUE(tw->pendingWork().sceneChange); // built and held: still to happen
    load->allowSceneActivation = true;
    tw.step(2);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(tw->pendingWork().sceneChange);
}

} // namespace
} // namespace engine
