// Timed routines: what each wait resumes on, nesting, and how a routine ends — by itself, by handle
// or name, by hiding its object or destroying its component (its frame is freed each time).
#include "engine/core/Routine.h"

#include "tests/engine/core/CoreTestSupport.h"

#include <memory>

namespace engine {
namespace {

using core_test::FrameGuard;
using testing_support::TestWorld;
using Marks = std::vector<std::string>;

/// A component whose routines write "what@frame" marks.
class Runner : public Component {
public:
    Marks marks;
    bool flag = false;        ///< set by tests; wait_until polls it
    int polls = 0;            ///< how often that condition was checked
    bool freed = false;       ///< raised when a guarded routine's frame is destroyed...
    bool* freedFlag = &freed; ///< ...or this one, which may outlive the component
    std::function<void(Runner&)> onUpdate;

    // The frame number is part of the mark, so comparing marks checks the order of the steps and
    // the exact frame of each one.
    void mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(Time::frameCount())); }
    void update() override {
        if (onUpdate) {
            onUpdate(*this);
        }
    }

    // Passes through four kinds of wait in turn, with a mark after each, so a wait that resumes
    // early or late shifts its own mark and those that follow it.
    Routine everyWait() {
        mark("begin");
        co_await wait_seconds(0.5f);
        mark("seconds");
        co_await next_frame();
        mark("next frame");
        co_await wait_realtime(0.25f);
        mark("realtime");
        co_await wait_until([this] {
            ++polls;
            return flag;
        });
        mark("until");
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            mark("tick");
            co_await next_frame();
        }
        mark("done");
    }
    // `what` is taken by value because a coroutine keeps its parameters in its frame. A reference
    // to a caller's temporary would dangle once the routine had suspended and the caller moved on.
    Routine afterSeconds(float s, std::string what) {
        co_await wait_seconds(s);
        mark(what);
        co_await next_frame();
        mark(what + " next");
    }
    Routine guarded(float s) {
        // The guard is a local of the coroutine, so it goes when the frame is destroyed, whether
        // the body finished or was stopped while waiting. The "guarded end" mark tells the two
        // apart.
        FrameGuard guard(freedFlag);
        mark("guarded begin");
        co_await wait_seconds(s);
        mark("guarded end");
    }
    Routine innermost() {
        co_await next_frame();
        mark("innermost");
    }
    // The `co_return` is what makes this a coroutine, as there is no `co_await` in it. It covers a
    // routine that finishes without ever waiting.
    Routine noWait() {
        mark("no wait");
        co_return;
    }
    Routine inner() {
        mark("inner begin");
        co_await wait_seconds(0.5f);
        mark("inner end");
        co_await innermost();
        co_await noWait();
    }
    // Three levels deep: this awaits `inner`, which awaits `innermost`. The guard sits in the
    // outermost frame, so it is raised only when the whole chain has ended or been stopped.
    Routine outer() {
        FrameGuard guard(freedFlag);
        mark("outer begin");
        co_await inner();
        mark("outer after inner");
    }
    Routine stopsItself(std::string name) {
        FrameGuard guard(freedFlag);
        for (int i = 0;; ++i) {
            mark("loop");
            if (i == 2) {
                // Stops the routine that is running this very line. The frame has to survive until
                // the next `co_await`, since the mark below still uses it; only then may it be
                // freed. `name` must be the one the routine was started under.
                stopRoutine(name);
                mark("after stop");
            }
            co_await next_frame();
        }
    }
    Routine hidesItsObject() {
        FrameGuard guard(freedFlag);
        co_await next_frame();
        gameObject().setActive(false);
        mark("after hide");
        co_await next_frame();
        mark("never");
    }
    // The token is copied into the coroutine frame, so its use count shows from outside whether
    // the frame still exists.
    Routine holds(std::shared_ptr<int> token) {
        mark("held");
        co_await wait_seconds(1.0f);
        (void)token;
    }
    // Holding the `shared_ptr` in the frame keeps the load alive for as long as it is awaited.
    // Resuming does not mean success: `isDone()` separates a finished load from an abandoned one.
    Routine awaitLoad(std::shared_ptr<AsyncLoad> load) {
        mark("waiting for " + load->sceneName());
        co_await *load;
        mark(std::string(load->isDone() ? "loaded " : "given up ") + world().activeSceneName());
    }
};

TEST(RoutineTest, EachWaitResumesWhereItSays) {
    TestWorld tw;
    auto* r = tw.make("r")->addComponent<Runner>();
    tw->setTimeScale(0.5f);
    // Calling `everyWait()` only creates the coroutine; the body starts running inside
    // `startRoutine`. That is why "begin" carries frame 0, before any step.
    r->startRoutine(r->everyWait());
    EXPECT_EQ(r->marks, Marks{"begin@0"}) << "a routine runs at once until its first wait";
    tw.step(200);
    r->flag = true;
    tw.step(5);
    // 0.5 s of game time at half speed is 60 frames; real time does not care about the scale.
    EXPECT_EQ(r->marks, (Marks{"begin@0", "seconds@60", "next frame@61", "realtime@76", "until@201"}));
    // The count runs from frame 76, where the wait begins and checks at once, to frame 201, the
    // first after the flag is set: 126 checks. The 0.25 s of real time before it is 15 frames,
    // from 61 to 76.
    EXPECT_EQ(r->polls, 201 - 76 + 1) << "the condition is checked once per frame";
    EXPECT_EQ(r->runningRoutines(), 0);
}

TEST(RoutineTest, NextFrameMeansTheNextFrameWhereverTheRoutineStarts) {
    struct Case {
        const char* startedIn;
        Marks expected;
    };
    // Started in update, in a delayed call (the resume pass) and in lateUpdate of frame 5.
    for (const Case& c : {Case{"update", {"tick@5", "tick@6", "tick@7", "done@8"}},
                          Case{"delayed call", {"tick@5", "tick@6", "tick@7", "done@8"}},
                          Case{"outside a frame", {"tick@5", "tick@6", "tick@7", "done@8"}}}) {
        SCOPED_TRACE(c.startedIn);
        TestWorld tw;
        auto* r = tw.make("r")->addComponent<Runner>();
        const std::string where = c.startedIn;
        if (where == "update") {
            r->onUpdate = [](Runner& self) {
                if (Time::frameCount() == 5) {
                    self.startRoutine(self.frames(3));
                }
            };
            tw.step(10);
        } else if (where == "delayed call") {
            tw.step(4);
            // A delay of 0 asked for after frame 4 runs in the next frame, so the routine starts
            // in frame 5 like the other cases. Each case then steps to frame 10, past the last
            // mark at 8.
            r->invoke("go", 0.0f, [r] { r->startRoutine(r->frames(3)); });
            tw.step(6);
        } else {
            tw.step(5);
            r->startRoutine(r->frames(3)); // after frame 5 ended: counts as frame 5
            tw.step(5);
        }
        EXPECT_EQ(r->marks, c.expected);
    }

    // A wait that ends in the resume pass followed by next_frame still waits a whole frame.
    TestWorld tw;
    auto* r = tw.make("r")->addComponent<Runner>();
    r->startRoutine(r->afterSeconds(0.5f, "half"));
    tw.step(40);
    EXPECT_EQ(r->marks, (Marks{"half@30", "half next@31"}));
}

TEST(RoutineTest, NestedRoutinesRunAsStepsOfTheirParent) {
    TestWorld tw;
    auto* r = tw.make("r")->addComponent<Runner>();
    r->startRoutine(r->outer());
    tw.step(40);
    // `inner` continues in the frame in which `innermost` ends, `noWait` adds no frame, and
    // `outer` goes on at once, so three marks share frame 31. Going up or down a level costs no
    // time.
    EXPECT_EQ(r->marks, (Marks{"outer begin@0", "inner begin@0", "inner end@30", "innermost@31", "no wait@31",
                               "outer after inner@31"}));
    EXPECT_TRUE(r->freed);
    EXPECT_EQ(r->runningRoutines(), 0);

    // Stopped while deep inside a nested step, the whole chain of frames goes.
    r->freed = false;
    r->marks.clear();
    RoutineHandle h = r->startRoutine(r->outer());
    tw.step(10);
    EXPECT_EQ(r->runningRoutines(), 1);
    r->stopRoutine(h);
    EXPECT_TRUE(r->freed);
    // The stopped inner wait would have ended at frame 70, and this runs to frame 110, so a
    // routine still alive would have left a third mark.
    tw.step(60);
    EXPECT_EQ(r->marks, (Marks{"outer begin@40", "inner begin@40"}));
}

TEST(RoutineTest, ARoutineCanStopItself) {
    TestWorld tw;
    auto* r = tw.make("r")->addComponent<Runner>();
    r->startRoutine("self", r->stopsItself("self"));
    tw.step();
    EXPECT_FALSE(r->freed);
    EXPECT_EQ(r->runningRoutines(), 1);
    tw.step();
    EXPECT_EQ(r->marks, (Marks{"loop@0", "loop@1", "loop@2", "after stop@2"}))
        << "it runs on to its next wait, then stops there";
    EXPECT_TRUE(r->freed);
    EXPECT_EQ(r->runningRoutines(), 0);
    tw.step(5);
    EXPECT_EQ(r->marks.size(), 4u);
}

TEST(RoutineTest, StoppingByHandleOrNameFreesTheFrameAtOnce) {
    TestWorld tw;
    auto* ra = tw.make("a")->addComponent<Runner>();
    auto* rb = tw.make("b")->addComponent<Runner>();
    // Both components use the name "spin", which shows that names belong to a component: stopping
    // one by name must not touch the other's.
    RoutineHandle ha = ra->startRoutine("spin", ra->guarded(1.0f));
    rb->startRoutine("spin", rb->guarded(1.0f));
    rb->startRoutine("other", rb->afterSeconds(1.0f, "other"));
    tw.step(10);
    EXPECT_EQ(ra->runningRoutines(), 1);
    EXPECT_EQ(rb->runningRoutines(), 2);

    ra->stopRoutine(ha);
    EXPECT_TRUE(ra->freed);
    EXPECT_EQ(ra->runningRoutines(), 0);
    rb->stopRoutine("spin");
    EXPECT_TRUE(rb->freed);
    EXPECT_EQ(rb->runningRoutines(), 1) << "only the routine of that name stops";
    // An unknown name and an empty handle are both accepted and do nothing, so callers need no
    // check before stopping.
    ra->stopRoutine("no such routine");
    ra->stopRoutine(RoutineHandle{});
    tw.step(60);
    EXPECT_EQ(ra->marks, Marks{"guarded begin@0"});
    EXPECT_EQ(rb->marks, (Marks{"guarded begin@0", "other@60", "other next@61"}));

    // A handle of a routine that ended does not reach the routine that took its place.
    RoutineHandle ended = ra->startRoutine(ra->noWait());
    RoutineHandle fresh = ra->startRoutine(ra->frames(5));
    ra->stopRoutine(ended);
    EXPECT_EQ(ra->runningRoutines(), 1);
    ra->stopRoutine(fresh);
    ra->stopRoutine(fresh);
    EXPECT_EQ(ra->runningRoutines(), 0);
}

TEST(RoutineTest, HidingItsObjectStopsTheRoutineButDisablingDoesNot) {
    TestWorld tw;
    GameObject* parent = tw.make("parent");
    GameObject* child = tw.make("child", parent);
    auto* r = child->addComponent<Runner>();
    r->startRoutine(r->guarded(1.0f));
    tw.step(10);
    parent->setActive(false); // the child is hidden through its parent
    EXPECT_TRUE(r->freed) << "the routine's frame is destroyed when its object is hidden";
    EXPECT_EQ(r->runningRoutines(), 0);
    parent->setActive(true);
    tw.step(60);
    EXPECT_EQ(r->marks, Marks{"guarded begin@0"}) << "showing again does not bring it back";

    r->freed = false;
    r->startRoutine(r->guarded(0.5f));
    r->setEnabled(false);
    // The routine started at frame 70 with 0.5 s to wait, so it is due at frame 100. After 29
    // steps it is still waiting, and one more step ends it, although the component is disabled.
    tw.step(29);
    EXPECT_FALSE(r->freed);
    EXPECT_EQ(r->runningRoutines(), 1);
    tw.step();
    EXPECT_EQ(r->marks.back(), "guarded end@100");

    // A routine that hides its own object runs to its next wait and is stopped there.
    auto* self = tw.make("self")->addComponent<Runner>();
    self->startRoutine(self->hidesItsObject());
    tw.step(5);
    EXPECT_EQ(self->marks, Marks{"after hide@101"});
    EXPECT_TRUE(self->freed);
}

TEST(RoutineTest, DestroyingTheComponentOrObjectEndsItsRoutines) {
    TestWorld tw;
    GameObject* o = tw.make("o");
    auto* byComponent = o->addComponent<Runner>();
    auto* byObject = tw.make("p")->addComponent<Runner>();
    // The flags are locals because the components no longer exist when they are checked; reading
    // `freed` from a destroyed Runner would be a use after free.
    bool freedComponent = false;
    bool freedObject = false;
    byComponent->freedFlag = &freedComponent;
    byObject->freedFlag = &freedObject;
    byComponent->startRoutine(byComponent->guarded(1.0f));
    byObject->startRoutine(byObject->outer());
    tw.step(5);
    tw->destroy(byComponent);
    tw->destroy(&byObject->gameObject());
    // Destruction waits for the next step, so the frames are still there right after the calls.
    EXPECT_FALSE(freedComponent);
    EXPECT_FALSE(freedObject);
    tw.step();
    EXPECT_TRUE(freedComponent);
    EXPECT_TRUE(freedObject);
    EXPECT_EQ(tw->find("o"), o);
    EXPECT_EQ(o->getComponent<Runner>(), nullptr);
    tw.step(120); // nothing is left to resume: the sanitizer would catch a freed frame resumed
}

TEST(RoutineTest, StartingOnAHiddenObjectDoesNothingAndSaysSo) {
    TestWorld tw;
    GameObject* o = tw.make("hidden car");
    auto* r = o->addComponent<Runner>();
    o->setActive(false);
    auto token = std::make_shared<int>(7);
    clearLogLines();
    RoutineHandle h = r->startRoutine("drive", r->holds(token));
    EXPECT_FALSE(h.valid());
    EXPECT_TRUE(r->marks.empty()) << "its body never ran";
    // `holds(token)` had already copied the token into a frame before `startRoutine` refused it. A
    // count back at 1 shows that the refusal also frees a routine that never began.
    EXPECT_EQ(token.use_count(), 1) << "its frame was freed";
    EXPECT_TRUE(logContains("drive")) << "the log names the routine";
    EXPECT_TRUE(logContains("hidden car"));
    EXPECT_TRUE(logContains("not started"));
    EXPECT_EQ(r->runningRoutines(), 0);

    // A routine that ends at once leaves nothing running and holds nothing.
    o->setActive(true);
    r->startRoutine(r->noWait());
    EXPECT_EQ(r->runningRoutines(), 0);
    r->startRoutine(r->holds(token));
    EXPECT_EQ(token.use_count(), 2);
    tw.step(60);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(RoutineTest, AwaitingASceneLoadResumesOnceItIsDone) {
    TestWorld tw;
    tw->setBuildList({{"Menu", [](SceneBuild& b) { b.world().createObject("menu root"); }},
                      {"Level", [](SceneBuild& b) {
                           b.step([&b] { b.world().createObject("road"); });
                           b.step([&b] { b.world().createObject("cars"); });
                       }}});
    GameObject* keeper = tw.make("keeper");
    // The routine lives on this object, so it has to outlast the scene change; otherwise
    // activating "Level" would destroy the waiting routine along with the old scene.
    tw->keepOnLoad(keeper);
    auto* r = keeper->addComponent<Runner>();
    auto load = tw->loadSceneAsync("Level");
    ASSERT_NE(load, nullptr);
    // Set before the first step, so the load cannot activate while the routine is expected to
    // wait. The 30 frames below show that it holds until the flag is turned on.
    load->allowSceneActivation = false;
    r->startRoutine(r->awaitLoad(load));
    tw.step(30);
    EXPECT_EQ(r->marks, Marks{"waiting for Level@0"});
    load->allowSceneActivation = true;
    int64_t activatedOn = -1;
    // The activation frame is recorded instead of assumed, as it depends on how the load spreads
    // its work. What is checked is the rule that the waiter resumes one frame after the
    // activation.
    tw->onSceneLoaded([&](const std::string&) { activatedOn = tw->frameCount(); });
    tw.step(5);
    ASSERT_GT(activatedOn, 30);
    EXPECT_EQ(r->marks, (Marks{"waiting for Level@0", "loaded Level@" + std::to_string(activatedOn + 1)}));

    // A load replaced by a direct one never completes; its waiters are let go rather than kept forever.
    r->marks.clear();
    auto abandoned = tw->loadSceneAsync("Menu");
    abandoned->allowSceneActivation = false;
    r->startRoutine(r->awaitLoad(abandoned));
    tw.step(3);
    tw->loadScene("Level");
    tw.step(3);
    EXPECT_FALSE(abandoned->isDone());
    ASSERT_EQ(r->marks.size(), 2u);
    // `rfind` with position 0 tests for a prefix, which leaves the frame number open. The scene
    // named is "Level", the one loaded directly, and not the abandoned "Menu".
    EXPECT_EQ(r->marks[1].rfind("given up Level@", 0), 0u) << r->marks[1];
}

TEST(RoutineTest, ManyRoutinesReuseSlotsWithoutMixingThemUp) {
    TestWorld tw;
    std::vector<Runner*> runners;
    for (int i = 0; i < 40; ++i) {
        runners.push_back(tw.make("r" + std::to_string(i))->addComponent<Runner>());
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) {
            // The waits run from 0.1 to 0.5 s, so about 6 to 30 frames plus one more for the
            // second mark. The 40 steps of a round are enough for each routine left running to
            // finish before the next round starts.
            runners[size_t(i)]->startRoutine(runners[size_t(i)]->afterSeconds(0.1f * float(i % 5 + 1), "r"));
        }
        // Stop every third one while they wait; the others must each finish exactly once.
        for (int i = 0; i < 40; i += 3) {
            runners[size_t(i)]->stopAllRoutines();
        }
        tw.step(40);
    }
    for (int i = 0; i < 40; ++i) {
        // A finished routine leaves two marks, and three rounds make 6. The stopped ones leave
        // none, because the first mark comes after the wait and they are stopped before a single
        // step.
        const size_t expected = i % 3 == 0 ? 0u : 6u;
        EXPECT_EQ(runners[size_t(i)]->marks.size(), expected) << i;
        EXPECT_EQ(runners[size_t(i)]->runningRoutines(), 0);
    }
}

} // namespace
} // namespace engine
