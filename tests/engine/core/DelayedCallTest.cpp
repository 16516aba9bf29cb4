// Delayed calls of a component: once after a delay, repeating with a period, cancelled by name or
// all at once, and living through hiding and disabling until their component is destroyed.
#include "engine/core/Component.h"

#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using core_test::Host;
using testing_support::TestWorld;

/// Frames on which each named call ran.
struct CallLog {
    std::map<std::string, std::vector<int64_t>> frames;
    std::function<void()> note(const std::string& name) {
        return [this, name] { frames[name].push_back(Time::frameCount()); };
    }
};

class Launcher : public Component {
public:
    int launches = 0;
    void launch() { ++launches; }
};

TEST(DelayedCallTest, AOnceCallRunsOnceAfterItsDelay) {
    TestWorld tw;
    CallLog calls;
    auto* h = tw.make("h")->addComponent<Host>();
    h->invoke("a", 0.5f, calls.note("a"));
    h->invoke("now", 0.0f, calls.note("now"));
    EXPECT_TRUE(h->isInvoking());
    EXPECT_TRUE(h->isInvoking("a"));
    EXPECT_FALSE(h->isInvoking("b"));
    tw.step(29);
    EXPECT_EQ(calls.frames["a"], std::vector<int64_t>{});
    tw.step(40);
    EXPECT_EQ(calls.frames["a"], std::vector<int64_t>{30});
    EXPECT_EQ(calls.frames["now"], std::vector<int64_t>{1});
    EXPECT_FALSE(h->isInvoking("a"));
    EXPECT_FALSE(h->isInvoking());

    // The member-function form.
    auto* l = tw.make("l")->addComponent<Launcher>();
    l->invoke("launch", 0.25f, &Launcher::launch);
    l->invokeRepeating("again", 0.25f, 0.25f, &Launcher::launch);
    tw.step(15);
    EXPECT_EQ(l->launches, 2);
    tw.step(15);
    EXPECT_EQ(l->launches, 3);
}

TEST(DelayedCallTest, RepeatingCallsKeepTheirPeriodWithoutDrift) {
    struct Case {
        float delay;
        float period;
        float scale;
        int frames;
    };
    // Periods that are not whole frames are where a clock restarted at each call falls behind.
    for (auto [delay, period, scale, frames] : {Case{0.25f, 0.025f, 1.0f, 600},
                                                {0.0f, 0.04f, 1.0f, 3600},
                                                {1.0f, 1.0f, 1.0f, 6000},
                                                {0.1f, 0.025f, 0.5f, 1200},
                                                {0.3f, 0.7f, 1.0f, 2000}}) {
        SCOPED_TRACE(testing::Message() << "delay " << delay << " period " << period << " scale " << scale);
        TestWorld tw;
        tw->setTimeScale(scale);
        CallLog calls;
        auto* h = tw.make("h")->addComponent<Host>();
        h->invokeRepeating("tick", delay, period, calls.note("tick"));
        const int64_t delayNanos = std::llround(double(delay) * 1e9);
        const int64_t periodNanos = std::llround(double(period) * 1e9);
        const int64_t frameGame = std::llround(double(TestWorld::kFrameNanos) * scale);
        // The k-th call is due at delay + k * period and runs on the first frame whose clock
        // reaches that (frame 1 at the earliest).
        std::vector<int64_t> expected;
        for (int64_t due = delayNanos;; due += periodNanos) {
            const int64_t frame = std::max<int64_t>(1, (due + frameGame - 1) / frameGame);
            if (frame > frames) {
                break;
            }
            expected.push_back(frame);
        }
        tw.step(frames);
        EXPECT_EQ(calls.frames["tick"], expected);
        EXPECT_TRUE(h->isInvoking("tick"));
    }
}

TEST(DelayedCallTest, CancellingByNameLeavesTheOthers) {
    TestWorld tw;
    CallLog calls;
    auto* h = tw.make("h")->addComponent<Host>();
    h->invoke("spawn", 0.5f, calls.note("spawn"));
    h->invoke("spawn", 0.6f, calls.note("spawn"));
    h->invokeRepeating("blink", 0.1f, 0.1f, calls.note("blink"));
    h->invoke("score", 0.5f, calls.note("score"));
    h->cancelInvoke("spawn");
    EXPECT_FALSE(h->isInvoking("spawn"));
    EXPECT_TRUE(h->isInvoking("blink"));
    h->cancelInvoke("nothing by that name");
    tw.step(30);
    EXPECT_TRUE(calls.frames["spawn"].empty());
    EXPECT_EQ(calls.frames["score"].size(), 1u);
    EXPECT_EQ(calls.frames["blink"].size(), 5u);

    h->cancelInvoke();
    EXPECT_FALSE(h->isInvoking());
    tw.step(60);
    EXPECT_EQ(calls.frames["blink"].size(), 5u);

    // Cancelling one component's calls leaves another's alone, even under the same name.
    auto* other = tw.make("other")->addComponent<Host>();
    other->invoke("score", 0.1f, calls.note("other score"));
    h->invoke("score", 0.1f, calls.note("score"));
    h->cancelInvoke("score");
    tw.step(6);
    EXPECT_EQ(calls.frames["other score"].size(), 1u);
    EXPECT_EQ(calls.frames["score"].size(), 1u);
}

TEST(DelayedCallTest, CallsCanScheduleAndCancelCallsWhileRunning) {
    TestWorld tw;
    CallLog calls;
    auto* h = tw.make("h")->addComponent<Host>();

    // Scheduled from a call: the delay counts from the call's own frame.
    h->invoke("first", 0.1f, [&] {
        calls.note("first")();
        h->invoke("second", 0.1f, calls.note("second"));
        h->invoke("at once", 0.0f, calls.note("at once")); // never in the same pass that queued it
    });
    // A repeating call that cancels itself on its third run.
    int runs = 0;
    h->invokeRepeating("thrice", 0.05f, 0.05f, [&] {
        if (++runs == 3) {
            h->cancelInvoke("thrice");
        }
    });
    // A call that cancels another one due in the same frame, and one that cancels everything later.
    h->invoke("killer", 0.5f, [&] { h->cancelInvoke("victim"); });
    h->invoke("victim", 0.5f, calls.note("victim"));
    tw.step(60);
    EXPECT_EQ(calls.frames["first"], std::vector<int64_t>{6});
    EXPECT_EQ(calls.frames["second"], std::vector<int64_t>{12});
    EXPECT_EQ(calls.frames["at once"], std::vector<int64_t>{7});
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(h->isInvoking("thrice"));
    EXPECT_TRUE(calls.frames["victim"].empty());

    // Cancelling all from inside a call stops the rest of the frame's calls too.
    h->invoke("stop all", 0.1f, [&] { h->cancelInvoke(); });
    h->invoke("later", 0.1f, calls.note("later"));
    h->invokeRepeating("loop", 0.1f, 0.1f, calls.note("loop"));
    tw.step(30);
    EXPECT_TRUE(calls.frames["later"].empty());
    EXPECT_TRUE(calls.frames["loop"].empty());
    EXPECT_FALSE(h->isInvoking());
}

TEST(DelayedCallTest, CallsSurviveHidingAndDisablingButNotDestruction) {
    TestWorld tw;
    CallLog calls;
    GameObject* o = tw.make("o");
    auto* h = o->addComponent<Host>();
    h->invoke("hidden", 1.0f, calls.note("hidden"));
    h->invokeRepeating("disabled", 0.5f, 0.5f, calls.note("disabled"));
    tw.step(10);
    o->setActive(false);
    h->setEnabled(false);
    EXPECT_TRUE(h->isInvoking("hidden"));
    tw.step(50);
    EXPECT_EQ(calls.frames["hidden"], std::vector<int64_t>{60});
    EXPECT_EQ(calls.frames["disabled"], (std::vector<int64_t>{30, 60}));

    // A component may even schedule while hidden.
    h->invoke("scheduled while hidden", 0.1f, calls.note("scheduled while hidden"));
    tw.step(6);
    EXPECT_EQ(calls.frames["scheduled while hidden"].size(), 1u);

    bool ranAfterDestroy = false;
    h->invoke("pending", 0.1f, [&] { ranAfterDestroy = true; });
    tw->destroy(o);
    tw.step(120);
    EXPECT_FALSE(ranAfterDestroy);
    EXPECT_EQ(calls.frames["disabled"].size(), 2u) << "the repeating call ends with its component";

    // A destroyed component (not its object) loses its calls too.
    GameObject* keep = tw.make("keep");
    auto* gone = keep->addComponent<Host>();
    gone->invokeRepeating("tick", 0.0f, 0.1f, calls.note("gone"));
    tw.step(); // runs once, now
    tw->destroy(gone);
    tw.step(60);
    EXPECT_EQ(calls.frames["gone"].size(), 1u);
}

TEST(DelayedCallTest, CallsRunInDueOrderAndTiesInTheOrderTheyWereSet) {
    struct Case {
        const char* name;
        int calls;
        std::function<int64_t(int)> delayMillis; ///< delay of call i
    };
    const std::vector<Case> cases = {
        // Scrambled delays with many ties.
        {"scrambled", 600, [](int i) { return int64_t((i * 7919) % 97) * 13 % 1000; }},
        // A long rising sequence: the store drops what has left as it goes.
        {"rising", 10'000, [](int i) { return int64_t(i / 10); }},
        // A rising sequence with a falling one mixed in.
        {"rising and falling", 3000,
         [](int i) { return i % 3 == 0 ? int64_t(1000 - i / 3) : int64_t(i / 3); }},
        // Everything due at once.
        {"all together", 300, [](int) { return int64_t(250); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        auto* h = tw.make("h")->addComponent<Host>();
        struct Ran {
            int64_t frame;
            int index;
        };
        std::vector<Ran> ran;
        std::vector<int64_t> due;
        for (int i = 0; i < c.calls; ++i) {
            const float seconds = float(c.delayMillis(i)) / 1000.0f;
            due.push_back(std::llround(double(seconds) * 1e9)); // whole nanoseconds of the float asked
            h->invoke("c", seconds, [&ran, i] { ran.push_back({Time::frameCount(), i}); });
        }
        int64_t lastDue = 0;
        for (int64_t d : due) {
            lastDue = std::max(lastDue, d);
        }
        tw.step(static_cast<int>(lastDue / TestWorld::kFrameNanos) + 2);
        ASSERT_EQ(ran.size(), size_t(c.calls));
        std::vector<int> order(size_t(c.calls));
        for (int i = 0; i < c.calls; ++i) {
            order[size_t(i)] = i;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return due[size_t(a)] < due[size_t(b)]; });
        for (size_t k = 0; k < ran.size(); ++k) {
            ASSERT_EQ(ran[k].index, order[k]) << "position " << k;
            const int64_t d = due[size_t(ran[k].index)];
            const int64_t frame =
                std::max<int64_t>(1, (d + TestWorld::kFrameNanos - 1) / TestWorld::kFrameNanos);
            ASSERT_EQ(ran[k].frame, frame) << "call " << ran[k].index;
        }
    }
}

TEST(DelayedCallTest, ANonPositivePeriodRunsOnce) {
    TestWorld tw;
    int zero = 0;
    int negative = 0;
    auto* h = tw.make("h")->addComponent<Host>();
    h->invokeRepeating("zero", 0.1f, 0.0f, [&] { ++zero; });
    h->invokeRepeating("negative", -1.0f, -1.0f, [&] { ++negative; });
    tw.step(120);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(negative, 1);
    EXPECT_FALSE(h->isInvoking());
}

TEST(DelayedCallTest, ManyCallsOnOneComponentAllRunAndStayCancellable) {
    TestWorld tw;
    auto* h = tw.make("h")->addComponent<Host>();
    int ran = 0;
    for (int i = 0; i < 50; ++i) {
        h->invoke(i % 2 ? "odd" : "even", 0.01f * float(i + 1), [&] { ++ran; });
    }
    tw.step(10); // the first 16 run: their slots get reused by the calls below
    EXPECT_EQ(ran, 16);
    for (int i = 0; i < 20; ++i) {
        h->invoke("late", 5.0f, [&] { ++ran; });
    }
    h->cancelInvoke("odd");
    EXPECT_TRUE(h->isInvoking("even"));
    EXPECT_TRUE(h->isInvoking("late"));
    EXPECT_FALSE(h->isInvoking("odd"));
    tw.step(60);
    EXPECT_EQ(ran, 16 + 17) << "the even ones left over ran";
    tw.step(300);
    EXPECT_EQ(ran, 16 + 17 + 20);
    EXPECT_FALSE(h->isInvoking());
}

} // namespace
} // namespace engine
