// The order in which the world drives a component's life: awake, onEnable, start, the frame calls,
// onDisable and onDestroy, and how showing, hiding, construction scopes and destruction move it.
#include "engine/core/World.h"

#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using core_test::addRecorder;
using core_test::Journal;
using core_test::Recorder;
using Entries = std::vector<std::string>;

/// The entries written by one label, in order.
Entries only(const Entries& all, const std::string& label) {
    Entries out;
    for (const auto& e : all) {
        if (e.rfind(label + ":", 0) == 0) {
            out.push_back(e);
        }
    }
    return out;
}

TEST(WorldLifecycleTest, AComponentGoesThroughEveryHookInOrder) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    GameObject* car = tw.make("car");
    Ref<Recorder> r = addRecorder(car, j, "r");
    EXPECT_EQ(j.take(), (Entries{"r:awake", "r:onEnable"}));

    // First frame: no fixedUpdate before start; start comes before the first update.
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"r:start", "r:update", "r:lateUpdate"}));
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"r:fixedUpdate", "r:update", "r:lateUpdate"}));

    r->setEnabled(false);
    EXPECT_EQ(j.take(), (Entries{"r:onDisable"}));
    tw.step(3);
    EXPECT_EQ(j.take(), Entries{});

    // Enabling again never repeats start.
    r->setEnabled(true);
    EXPECT_EQ(j.take(), (Entries{"r:onEnable"}));
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"r:fixedUpdate", "r:update", "r:lateUpdate"}));

    // Destruction waits for the end of the frame, after that frame's calls.
    tw->destroy(car);
    EXPECT_EQ(j.take(), Entries{});
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"r:fixedUpdate", "r:update", "r:lateUpdate", "r:onDisable", "r:onDestroy"}));
    EXPECT_FALSE(r);
    tw.step(2);
    EXPECT_EQ(j.take(), Entries{});
}

TEST(WorldLifecycleTest, ADisabledComponentAwakesButStartsOnlyOnceEnabled) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    GameObject* o = tw.make("o");
    Recorder* viaScope = nullptr;
    Recorder* inAwake = nullptr;
    tw.build([&] {
        viaScope = o->addComponent<Recorder>();
        viaScope->journal = &j;
        viaScope->label = "a";
        viaScope->setEnabled(false);
        inAwake = o->addComponent<Recorder>();
        inAwake->journal = &j;
        inAwake->label = "b";
        inAwake->onAwake = [](Recorder& self) { self.setEnabled(false); };
    });
    EXPECT_EQ(j.take(), (Entries{"a:awake", "b:awake"}));
    tw.step(3);
    EXPECT_EQ(j.take(), Entries{});

    viaScope->setEnabled(true);
    EXPECT_EQ(j.take(), (Entries{"a:onEnable"}));
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"a:start", "a:update", "a:lateUpdate"}));
    inAwake->setEnabled(true);
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"b:onEnable", "a:fixedUpdate", "b:start", "a:update", "b:update",
                                 "a:lateUpdate", "b:lateUpdate"}));
}

TEST(WorldLifecycleTest, AwakeWaitsUntilTheObjectIsFirstShown) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    GameObject* parent = tw.make("parent");
    parent->setActive(false);
    GameObject* child = tw.make("child", parent);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    addRecorder(parent, j, "p", false);
    addRecorder(child, j, "c", false);
    tw.step(2);
    EXPECT_EQ(j.take(), Entries{});

    // Showing goes parent first, so a child awakes into a shown tree.
    parent->setActive(true);
    EXPECT_EQ(j.take(), (Entries{"p:awake", "p:onEnable", "c:awake", "c:onEnable"}));
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"p:start", "c:start"}));
}

TEST(WorldLifecycleTest, AConstructionScopeDefersAwakeUntilItsFieldsAreSet) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    std::string labelSeenInAwake;
    tw.build([&] {
        GameObject* o = tw.make("o");
        auto* r = o->addComponent<Recorder>();
        // Nested scopes (a prefab built inside a scene build) wait for the outermost.
        tw.build([&] {
            auto* inner = tw.make("inner", o)->addComponent<Recorder>();
            inner->journal = &j;
            inner->label = "inner";
        });
        EXPECT_TRUE(j.entries.empty()) << "awake ran inside the scope";
        r->journal = &j;
        r->label = "outer";
        r->onAwake = [&](Recorder& self) { labelSeenInAwake = self.label; };
    });
    EXPECT_EQ(labelSeenInAwake, "outer");
    // In the order they were added, once everything is wired.
    EXPECT_EQ(j.take(), (Entries{"outer:awake", "outer:onEnable", "inner:awake", "inner:onEnable"}));
}

TEST(WorldLifecycleTest, AComponentCreatedDuringUpdateStartsNextFrame) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    GameObject* target = tw.make("target");
    int frame = 0;
    addRecorder(tw.make("spawner"), j, "spawner", false)->onUpdate = [&](Recorder&) {
        if (++frame == 2) {
            addRecorder(target, j, "new");
            j.add("spawned");
        }
    };
    tw.step();
    j.take();
    tw.step();
    // Frame 2: it awakes where it is added and gets no late call before its start.
    EXPECT_EQ(j.take(), (Entries{"new:awake", "new:onEnable", "spawned"}));
    tw.step();
    // Frame 3: the fixed step comes before the start pass, so no fixedUpdate yet.
    EXPECT_EQ(j.take(), (Entries{"new:start", "new:update", "new:lateUpdate"}));
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"new:fixedUpdate", "new:update", "new:lateUpdate"}));
}

TEST(WorldLifecycleTest, HidingDisablesTheTreeAndShowingDoesNotStartAgain) {
    Journal j; // outlives the world: its last hooks run as the world closes
    Journal j2;
    testing_support::TestWorld tw;
    GameObject* parent = tw.make("parent");
    GameObject* child = tw.make("child", parent);
    GameObject* grandchild = tw.make("grandchild", child);
    addRecorder(parent, j, "p");
    Recorder* c = addRecorder(child, j, "c");
    Recorder* g = addRecorder(grandchild, j, "g");
    g->setEnabled(false);
    tw.step(2);
    j.take();
    EXPECT_TRUE(c->isActiveAndEnabled());
    EXPECT_FALSE(g->isActiveAndEnabled());

    // Children stop before the behaviours that own them; a disabled one gets no onDisable.
    parent->setActive(false);
    EXPECT_EQ(j.take(), (Entries{"c:onDisable", "p:onDisable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_FALSE(c->isActiveAndEnabled());
    EXPECT_TRUE(c->enabled()) << "hiding leaves the component's own flag alone";
    tw.step(3);
    EXPECT_EQ(j.take(), Entries{});

    parent->setActive(true);
    EXPECT_EQ(j.take(), (Entries{"p:onEnable", "c:onEnable"}));
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"p:fixedUpdate", "c:fixedUpdate", "p:update", "c:update", "p:lateUpdate",
                                 "c:lateUpdate"}));

    // A child hidden by its own flag stays hidden when its parent is shown again.
    parent->setActive(false);
    child->setActive(false);
    parent->setActive(true);
    j.take();
    EXPECT_FALSE(child->activeInHierarchy());
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"p:fixedUpdate", "p:update", "p:lateUpdate"}));

    // Hidden before its first frame: it starts once, when it is first shown on a frame.
    GameObject* late = tw.make("late");
    addRecorder(late, j2, "l", false);
    late->setActive(false);
    tw.step(2);
    late->setActive(true);
    late->setActive(false);
    late->setActive(true);
    tw.step(2);
    EXPECT_EQ(j2.take(), (Entries{"l:awake", "l:onEnable", "l:onDisable", "l:onEnable", "l:onDisable",
                                  "l:onEnable", "l:start"}));
}

TEST(WorldLifecycleTest, DestructionHappensAtTheEndOfTheFrame) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    GameObject* victim = nullptr;
    bool armed = false;
    bool checkedMidFrame = false;
    addRecorder(tw.make("killer"), j, "killer", false)->onUpdate = [&](Recorder& self) {
        if (!armed || checkedMidFrame) {
            return;
        }
        self.world().destroy(victim);
        // Still there for the rest of the frame, but no longer found by name.
        EXPECT_TRUE(victim->destroyPending());
        EXPECT_NE(victim->getComponent<Recorder>(), nullptr);
        EXPECT_EQ(self.world().find("victim"), nullptr);
        EXPECT_EQ(self.world().find("victim/kid"), nullptr);
        checkedMidFrame = true;
    };
    victim = tw.make("victim");
    GameObject* kid = tw.make("kid", victim);
    Ref<GameObject> victimRef = victim;
    Ref<GameObject> kidRef = kid;
    Ref<Recorder> kidRecorder = addRecorder(kid, j, "kid", false);
    addRecorder(victim, j, "victim");
    tw.step();
    j.take();
    const size_t before = tw->objectCount();

    armed = true;
    tw.step();
    ASSERT_TRUE(checkedMidFrame);
    const Entries frame = j.take();
    EXPECT_EQ(only(frame, "victim"), (Entries{"victim:fixedUpdate", "victim:update", "victim:lateUpdate",
                                              "victim:onDisable", "victim:onDestroy"}));
    EXPECT_EQ(only(frame, "kid"), (Entries{"kid:onDisable", "kid:onDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(kidRecorder);
    EXPECT_EQ(victimRef.get(), nullptr);
    EXPECT_EQ(tw->objectCount(), before - 2);
    EXPECT_EQ(tw->roots().size(), 1u);
}

TEST(WorldLifecycleTest, DestroyAfterADelayCountsScaledTime) {
    struct Case {
        float timeScale;
        float delay;
        int lastFrameAlive;
    };
    for (auto [scale, delay, lastAlive] :
         {Case{1.0f, 1.0f, 59}, {0.5f, 1.0f, 119}, {2.0f, 1.0f, 29}, {1.0f, 0.25f, 14}}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << " delay " << delay);
        testing_support::TestWorld tw;
        tw->setTimeScale(scale);
        Ref<GameObject> o = tw.make("o");
        tw->destroy(o.get(), delay);
        tw.step(lastAlive);
        EXPECT_TRUE(o);
        tw.step();
        EXPECT_FALSE(o);
    }

    // At time scale 0 the delay never runs out.
    testing_support::TestWorld tw;
    Ref<GameObject> o = tw.make("o");
    tw->destroy(o.get(), 0.5f);
    tw->setTimeScale(0.0f);
    tw.step(600);
    EXPECT_TRUE(o);
    tw->setTimeScale(1.0f);
    tw.step(30);
    EXPECT_FALSE(o);
}

TEST(WorldLifecycleTest, DestroyingAComponentLeavesItsObject) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    GameObject* o = tw.make("o");
    Ref<Recorder> a = addRecorder(o, j, "a", false);
    Recorder* b = addRecorder(o, j, "b", false);
    tw.step();
    j.take();
    a->onDestroyed = [](Recorder& self) { self.world().destroy(&self); }; // asks again while going
    tw->destroy(a.get());
    tw->destroy(a.get());
    EXPECT_EQ(o->getComponent<Recorder>(), a.get()) << "destruction waits for the end of the frame";
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"a:onDisable", "a:onDestroy"}));
    EXPECT_FALSE(a);
    EXPECT_EQ(o->getComponent<Recorder>(), b);
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_EQ(tw->find("o"), o);
}

TEST(WorldLifecycleTest, DestroyingFromHooksIsSafe) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    GameObject* self = tw.make("self");
    GameObject* other = tw.make("other");
    Ref<GameObject> otherRef = other;
    Ref<GameObject> selfRef = self;
    Recorder* a = addRecorder(self, j, "a", false);
    Ref<Recorder> b = addRecorder(self, j, "b", false);
    addRecorder(other, j, "other", false);
    a->onUpdate = [&](Recorder& me) {
        me.world().destroy(&me.gameObject());
        me.world().destroy(&me.gameObject()); // twice is harmless
        me.world().destroy(static_cast<GameObject*>(nullptr));
        me.world().destroy(static_cast<Component*>(nullptr));
    };
    // While its object goes, a's onDestroy also asks for its sibling, another object and a new one.
    a->onDestroyed = [&](Recorder& me) {
        me.world().destroy(b.get());
        me.world().destroy(otherRef.get());
        me.world().createObject("made in onDestroy");
    };
    j.take();
    tw.step();
    const Entries frame = j.take();
    EXPECT_EQ(only(frame, "b"), (Entries{"b:start", "b:onDisable", "b:onDestroy"}));
    EXPECT_EQ(only(frame, "other"), (Entries{"other:start", "other:onDisable", "other:onDestroy"}));
    EXPECT_FALSE(selfRef);
    EXPECT_FALSE(b);
    EXPECT_FALSE(otherRef);
    EXPECT_NE(tw->find("made in onDestroy"), nullptr);
    tw.step(2);
    EXPECT_EQ(j.take(), Entries{});
}

TEST(WorldLifecycleTest, AnObjectAndItsParentDestroyedInOneFrameGoOnce) {
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "child asked first" : "parent asked first");
        Journal j;
        testing_support::TestWorld tw;
        GameObject* car = tw.make("car");
        GameObject* wheel = tw.make("wheel", car);
        GameObject* nut = tw.make("nut", wheel);
        addRecorder(car, j, "car", false);
        addRecorder(wheel, j, "wheel", false);
        addRecorder(nut, j, "nut", false);
        tw.step();
        j.take();
        for (GameObject* o : childFirst ? std::vector<GameObject*>{nut, wheel, car}
                                        : std::vector<GameObject*>{car, wheel, nut}) {
            tw->destroy(o);
        }
        tw.step();
        const Entries e = j.take();
        for (const char* label : {"car", "wheel", "nut"}) {
            const std::string l = label;
            EXPECT_EQ(only(e, label), (Entries{l + ":onDisable", l + ":onDestroy"}));
        }
        EXPECT_EQ(tw->objectCount(), 0u);
        EXPECT_TRUE(tw->roots().empty());
    }
}

/// Schedules a delayed call and starts a routine from its last hooks, as cleanup code might.
class LastWords : public Component {
public:
    int* ran = nullptr;
    void onDisable() override { leaveWork("onDisable"); }
    void onDestroy() override { leaveWork("onDestroy"); }

private:
    void leaveWork(const std::string& name) {
        invoke(name, 0.1f, [this] { ++*ran; });
        startRoutine(name, later());
    }
    Routine later() {
        co_await wait_seconds(0.1f);
        ++*ran; // would touch a freed component
    }
};

TEST(WorldLifecycleTest, WorkLeftByTheLastHooksDiesWithTheComponent) {
    int ran = 0;
    testing_support::TestWorld tw;
    GameObject* o = tw.make("o");
    o->addComponent<LastWords>()->ran = &ran;
    GameObject* p = tw.make("p");
    auto* alone = p->addComponent<LastWords>();
    alone->ran = &ran;
    auto* sibling = o->addComponent<LastWords>();
    sibling->ran = &ran;
    tw.step();
    tw->destroy(o);     // the whole object
    tw->destroy(alone); // one component
    tw.step(30);
    EXPECT_EQ(ran, 0);
}

TEST(WorldLifecycleTest, RefsFollowTheirTargetAndAssertWhenItIsGone) {
    testing_support::TestWorld tw;
    GameObject* o = tw.make("o");
    auto* h = o->addComponent<core_test::Host>();
    Ref<GameObject> ro = o;
    Ref<core_test::Host> rh = h;
    Ref<Component> asBase = rh;
    Ref<GameObject> empty;
    EXPECT_EQ(ro.get(), o);
    EXPECT_EQ(asBase.get(), h);
    EXPECT_FALSE(empty);
    EXPECT_TRUE(ro == o);

    o->setActive(false); // hiding is not destruction
    tw.step();
    EXPECT_EQ(rh.get(), h);

    tw->destroy(o);
    tw.step();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rh);
    EXPECT_FALSE(asBase);

    std::string message;
    AssertHandler previous =
        setAssertHandler([&](const char*, const std::string& msg, const char*, int) { message = msg; });
    EXPECT_EQ(rh.operator->(), nullptr);
    setAssertHandler(previous);
    EXPECT_NE(message.find("destroyed"), std::string::npos);
}

/// Writes the systems' hooks into the same journal as the components, to show the frame's order.
class JournalSystem : public WorldSystem {
public:
    explicit JournalSystem(Journal& j) : m_journal(j) {}
    void beginFrame(World&) override { m_journal.add("sys:beginFrame"); }
    void fixedStep(World&, float dt) override {
        m_journal.add("sys:fixedStep");
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    }
    void render(World&) override { m_journal.add("sys:render"); }
    void endFrame(World&) override { m_journal.add("sys:endFrame"); }
    void objectDestroyed(World&, GameObject& o) override { m_journal.add("sys:destroyed " + o.name()); }

private:
    Journal& m_journal;
};

TEST(WorldLifecycleTest, TheFrameRunsItsStepsInOrder) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    tw->addSystem(std::make_unique<JournalSystem>(j));
    GameObject* o = tw.make("o");
    Recorder* r = addRecorder(o, j, "r");
    r->invoke("call", 0.0f, [&] { j.add("delayed call"); });
    j.take();
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"sys:beginFrame", "sys:fixedStep", "r:start", "r:update", "delayed call",
                                 "r:lateUpdate", "sys:render", "sys:endFrame"}));
    tw->destroy(o);
    tw.step();
    EXPECT_EQ(j.take(),
              (Entries{"sys:beginFrame", "r:fixedUpdate", "sys:fixedStep", "r:update", "r:lateUpdate",
                       "sys:render", "r:onDisable", "r:onDestroy", "sys:destroyed o", "sys:endFrame"}));
}

TEST(WorldLifecycleTest, APausedWorldRunsOnlyItsSystems) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    tw->addSystem(std::make_unique<JournalSystem>(j));
    Recorder* r = addRecorder(tw.make("o"), j, "r");
    int calls = 0;
    r->invoke("later", 0.1f, [&] { ++calls; });
    tw.step();
    j.take();
    const int64_t frames = tw->frameCount();

    tw->setPaused(true);
    tw.step(30);
    const Entries paused = j.take();
    EXPECT_EQ(paused.size(), 90u);
    EXPECT_EQ(only(paused, "r"), Entries{});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tw->frameCount(), frames);
    EXPECT_EQ(tw->unscaledTimeNanos(), testing_support::TestWorld::kFrameNanos);

    tw->setPaused(false);
    tw.step(6);
    EXPECT_EQ(calls, 1);
}

TEST(WorldLifecycleTest, ASuspendedWorldRunsOnlyItsSystemsAndKeepsItsPauseAndTimeScale) {
    Journal j; // outlives the world: its last hooks run as the world closes
    testing_support::TestWorld tw;
    tw->addSystem(std::make_unique<JournalSystem>(j));
    Recorder* r = addRecorder(tw.make("o"), j, "r");
    int calls = 0;
    r->invoke("later", 0.1f, [&] { ++calls; });
    tw.step();
    j.take();
    struct Case {
        bool paused;
        float timeScale;
    };
    for (const auto& [paused, timeScale] : {Case{false, 1.0f}, Case{false, 0.0f}, Case{true, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << "paused " << paused << ", time scale " << timeScale);
        tw->setPaused(paused);
        tw->setTimeScale(timeScale);
        const int64_t frames = tw->frameCount();
        const int64_t gameTime = tw->gameTimeNanos();
        const int64_t realTime = tw->unscaledTimeNanos();
        tw->setSuspended(true);
        tw.step(30);
        EXPECT_EQ(j.take().size(), 90u) << "each frame: the systems' begin, render and end only";
        EXPECT_EQ(tw->frameCount(), frames);
        EXPECT_EQ(tw->gameTimeNanos(), gameTime);
        EXPECT_EQ(tw->unscaledTimeNanos(), realTime);
        EXPECT_EQ(calls, 0);
        tw->setSuspended(false);
        EXPECT_EQ(tw->paused(), paused);
        EXPECT_EQ(tw->timeScale(), timeScale);
        tw->setPaused(false);
        tw->setTimeScale(1.0f);
        j.take();
    }
    tw.step(6);
    EXPECT_EQ(calls, 1) << "the wait goes on where it was";
}

} // namespace
} // namespace engine
