// Prefabs: named builders of object trees. Instantiating one builds a fresh "(Clone)" tree inside a
// construction scope (fields first, then awake), placed at the asked pose.
#include "engine/core/Prefab.h"

#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using core_test::Journal;
using core_test::Recorder;
using testing_support::TestWorld;
using Entries = std::vector<std::string>;

/// A police car: a root with a Recorder whose label is set after it is added, and two wheels.
Prefab policeCar(Journal& j) {
    // The journal is captured by reference, so it must outlive every use of the prefab. The lambda
    // runs anew for each instance, which is why no two share objects.
    return {"Police", [&j](World& w) {
                GameObject* root = w.createObject("Police");
                auto* r = root->addComponent<Recorder>();
                GameObject* body = w.createObject("Body", root);
                body->transform().setLocalPosition({0, 1, 0});
                for (const char* name : {"Wheel L", "Wheel R"}) {
                    // The wheels are given no journal, so the entries checked below come from
                    // roots only, though the wheels still count as Recorders.
                    w.createObject(name, body)->addComponent<Recorder>()->frames = false;
                }
                // Wired after adding: awake must already see this.
                r->journal = &j;
                // The label prefixes the entries, so "police:awake" can appear only if awake ran
                // after this line rather than inside addComponent.
                r->label = "police";
                r->frames = false;
                return root;
            }};
}

TEST(PrefabTest, AnInstanceIsAFreshTreeWiredBeforeItWakes) {
    Journal j; // outlives the world
    TestWorld tw;
    const Prefab prefab = policeCar(j);
    ASSERT_TRUE(prefab.valid());
    GameObject* a = tw->instantiate(prefab, {10, 0, 5}, eulerToQuat({0, 90, 0}));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Police(Clone)");
    // take() also empties the journal, so each check sees only what happened since the one before.
    EXPECT_EQ(j.take(), (Entries{"police:awake", "police:onEnable"}));
    EXPECT_NEAR(a->transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(a->transform().position().z, 5.0f, 1e-5f);
    // A yaw of 90 turns forward from +Z to +X, hence x = 1.
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5f);
    GameObject* body = a->findChild("Body");
    ASSERT_NE(body, nullptr);
    // The root stands at y = 0 and the body 1 above it; the yaw leaves height alone, so the world
    // y is 1.
    EXPECT_NEAR(body->transform().position().y, 1.0f, 1e-5f);
    EXPECT_EQ(a->getComponentsInChildren<Recorder>().size(), 3u);

    // A second instance shares nothing with the first.
    GameObject* b = tw->instantiate(prefab, {-10, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_NE(a, b);
    EXPECT_NE(a->findChild("Body/Wheel L"), b->findChild("Body/Wheel L"));
    EXPECT_EQ(tw->roots().size(), 2u);
    tw->destroy(a);
    tw.step();
    EXPECT_NE(tw->find("Police(Clone)/Body/Wheel R"), nullptr);
    // The first two entries are the second instance waking. The step then starts both instances,
    // because the destroyed one lasts until the end of the frame, and only after that is the first
    // disabled and destroyed.
    EXPECT_EQ(j.take(), (Entries{"police:awake", "police:onEnable", "police:start", "police:start",
                                 "police:onDisable", "police:onDestroy"}));
}

TEST(PrefabTest, AnInstanceUnderAParentTakesTheWorldPoseAsked) {
    Journal j;
    TestWorld tw;
    const Prefab prefab = policeCar(j);
    GameObject* lane = tw.make("lane");
    lane->transform().setPosition({0, 0, 100});
    lane->transform().setRotation(eulerToQuat({0, 180, 0}));

    // The lane is moved and turned so that world and local poses differ: (3, 0, 90) taken as local
    // would land at (-3, 0, 10) in the world.
    GameObject* atPose = tw->instantiate(prefab, {3, 0, 90}, Quat(1, 0, 0, 0), lane);
    EXPECT_EQ(atPose->parent(), lane);
    EXPECT_NEAR(glm::length(atPose->transform().position() - Vec3(3, 0, 90)), 0.0f, 1e-4f);
    EXPECT_LT(angleBetween(atPose->transform().rotation(), Quat(1, 0, 0, 0)), 0.01f);

    GameObject* onParent = tw->instantiate(prefab, lane); // at the parent's own pose
    EXPECT_EQ(onParent->parent(), lane);
    EXPECT_NEAR(glm::length(onParent->transform().localPosition()), 0.0f, 1e-4f);
    EXPECT_LT(angleBetween(onParent->transform().localRotation(), Quat(1, 0, 0, 0)), 0.01f);
    EXPECT_EQ(onParent->path(), "lane/Police(Clone)");

    // Under a hidden parent the instance waits to wake until it is shown.
    j.take();
    // Hiding the lane disables the two instances already under it, which gives the two onDisable
    // entries; the third, made while hidden, adds none.
    lane->setActive(false);
    tw->instantiate(prefab, lane);
    EXPECT_EQ(j.take(), (Entries{"police:onDisable", "police:onDisable"}));
    lane->setActive(true);
    // The first two have been awake before and are only enabled again. The third now gets its
    // first awake, followed by onEnable, and comes last as the youngest child.
    EXPECT_EQ(j.take(), (Entries{"police:onEnable", "police:onEnable", "police:awake", "police:onEnable"}));
}

TEST(PrefabTest, InstancesMadeDuringAFrameOrABuildWakeWhenTheirScopeEnds) {
    Journal j;
    TestWorld tw;
    const Prefab prefab = policeCar(j);
    auto* spawner = tw.make("spawner")->addComponent<Recorder>();
    spawner->frames = false;
    spawner->onUpdate = [&](Recorder& self) {
        // Limits the spawning to one of the three frames, so a single instance is journalled.
        if (Time::frameCount() == 2) {
            self.world().instantiate(prefab);
            j.add("spawned");
        }
    };
    tw.step(3);
    // "spawned" follows onEnable, so the instance woke before instantiate returned, even in the
    // middle of an update. Its start comes later.
    EXPECT_EQ(j.take(), (Entries{"police:awake", "police:onEnable", "spawned", "police:start"}));

    // Inside an outer construction scope, the instance waits for that scope.
    tw.build([&] {
        tw->instantiate(prefab);
        j.add("scope still open");
    });
    // Here the order is reversed: the text added after instantiate comes first, because waking is
    // held back until the outermost scope closes.
    EXPECT_EQ(j.take(), (Entries{"scope still open", "police:awake", "police:onEnable"}));
}

TEST(PrefabTest, BrokenPrefabsLogAndMakeNothing) {
    TestWorld tw;
    clearLogLines();
    // Has a name but an empty builder; the name is what lets the log say which prefab failed.
    EXPECT_EQ(tw->instantiate(Prefab{"Ghost", {}}), nullptr);
    EXPECT_TRUE(logContains("Ghost"));
    EXPECT_TRUE(logContains("no builder"));
    clearLogLines();
    EXPECT_EQ(tw->instantiate(Prefab{"Empty", [](World&) -> GameObject* { return nullptr; }}), nullptr);
    EXPECT_TRUE(logContains("'Empty' built nothing"));
    // Neither failed attempt leaves an object behind in the world.
    EXPECT_EQ(tw->objectCount(), 0u);
}

TEST(PrefabTest, TheRegistryFindsPrefabsByName) {
    PrefabRegistry::add({"Cone", [](World& w) { return w.createObject("Cone"); }});
    PrefabRegistry::add({"Barrier", [](World& w) { return w.createObject("Barrier v1"); }});
    PrefabRegistry::add({"Barrier", [](World& w) { return w.createObject("Barrier v2"); }}); // replaces
    EXPECT_TRUE(PrefabRegistry::find("Cone").valid());
    EXPECT_EQ(PrefabRegistry::all().count("Cone"), 1u);
    // An unknown name gives back an invalid prefab that still carries the name asked for, so
    // callers check valid() rather than a null pointer.
    const Prefab missing = PrefabRegistry::find("Tanker");
    EXPECT_FALSE(missing.valid());
    EXPECT_EQ(missing.name, "Tanker");

    TestWorld tw;
    GameObject* barrier = tw->instantiate(PrefabRegistry::find("Barrier"));
    ASSERT_NE(barrier, nullptr);
    // The instance is named after the prefab, not after what the builder called its root: "Barrier
    // v2" becomes "Barrier(Clone)".
    EXPECT_EQ(barrier->name(), "Barrier(Clone)");
    EXPECT_EQ(tw->objectCount(), 1u);
    tw->destroy(barrier);
    tw.step();
    // The registered prefab can be used again after its earlier instance is gone, and the lookup
    // by name then gives the new object.
    GameObject* again = tw->instantiate(PrefabRegistry::find("Barrier"));
    EXPECT_EQ(tw->find("Barrier(Clone)"), again);
}

} // namespace
} // namespace engine
