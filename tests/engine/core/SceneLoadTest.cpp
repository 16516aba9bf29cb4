// Scene changes: the build list, direct loads applied at the end of the frame, background loads
// that build step by step and wait for activation, reloads, and objects kept across loads.
#include "engine/core/World.h"

#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using core_test::addRecorder;
using core_test::Journal;
using core_test::Recorder;
using Entries = std::vector<std::string>;

class SceneLoadTest : public ::testing::Test {
protected:
    static constexpr int kGarageSteps = 4;

    void SetUp() override {
        tw->setBuildList({
            {"Menu",
             [this](SceneBuild& b) {
                 GameObject* root = b.world().createObject("menu root");
                 addRecorder(root, j, "menu", false);
                 addRecorder(b.world().createObject("button", root), j, "button", false);
             }},
            {"Garage",
             [this](SceneBuild& b) {
                 ++garageBuilds;
                 addRecorder(b.world().createObject("garage root"), j, "garage", false);
                 // A real load spreads its work over frames: one car per step.
                 for (int i = 0; i < kGarageSteps; ++i) {
                     b.step([this, &b, i] {
                         addRecorder(b.world().createObject("car " + std::to_string(i)), j, "car", false);
                     });
                 }
             }},
            {"Level",
             [this](SceneBuild& b) { addRecorder(b.world().createObject("level root"), j, "level", false); }},
        });
        tw->onSceneLoaded([this](const std::string& name) { loaded.push_back(name); });
    }

    /// Loads "Menu", lets its components start and clears the journal.
    void startInMenu() {
        ASSERT_TRUE(tw->loadScene("Menu"));
        tw.step(2);
        ASSERT_EQ(tw->activeSceneName(), "Menu");
        j.take();
        loaded.clear();
    }

    static bool has(const Entries& entries, const std::string& e) {
        return std::find(entries.begin(), entries.end(), e) != entries.end();
    }

    Journal j; // outlives the world
    testing_support::TestWorld tw;
    std::vector<std::string> loaded;
    int garageBuilds = 0;
};

TEST_F(SceneLoadTest, TheBuildListNamesAndNumbersTheScenes) {
    EXPECT_EQ(tw->buildList().size(), 3u);
    EXPECT_EQ(tw->buildIndexOf("Menu"), 0);
    EXPECT_EQ(tw->buildIndexOf("Level"), 2);
    EXPECT_EQ(tw->buildIndexOf("Credits"), -1);
    EXPECT_EQ(tw->activeSceneName(), "");
    EXPECT_EQ(tw->activeSceneIndex(), -1);
}

TEST_F(SceneLoadTest, ALoadTakesPlaceAtTheEndOfTheFrame) {
    startInMenu();
    GameObject* keeper = tw.make("keeper");
    tw->keepOnLoad(keeper);
    Recorder* watcher = addRecorder(keeper, j, "keeper", false);
    Ref<GameObject> menuRoot = tw->find("menu root");
    ASSERT_TRUE(menuRoot);
    bool menuSeenDuringTheFrame = false;
    watcher->onUpdate = [&](Recorder& self) {
        if (self.world().loadScene(2)) { // by build index, from inside the frame
            menuSeenDuringTheFrame = self.world().find("menu root") != nullptr;
            self.onUpdate = nullptr;
        }
    };
    tw.step();
    EXPECT_TRUE(menuSeenDuringTheFrame);
    EXPECT_EQ(tw->activeSceneName(), "Level");
    EXPECT_EQ(tw->activeSceneIndex(), 2);
    const Entries e = j.take();
    // The old scene goes first (every object of it), then the new one wakes.
    EXPECT_EQ(
        e, (Entries{"keeper:awake", "keeper:onEnable", "keeper:start", "menu:onDisable", "button:onDisable",
                    "menu:onDestroy", "button:onDestroy", "level:awake", "level:onEnable"}));
    EXPECT_FALSE(menuRoot);
    EXPECT_EQ(tw->find("keeper"), keeper);
    EXPECT_NE(tw->find("level root"), nullptr);
    EXPECT_EQ(loaded, Entries{"Level"});
    tw.step();
    EXPECT_EQ(j.take(), (Entries{"level:start"}));

    // Keeping a child keeps its whole tree (and says so).
    GameObject* holder = tw.make("holder");
    GameObject* kid = tw.make("kid", holder);
    clearLogLines();
    tw->keepOnLoad(kid);
    EXPECT_TRUE(logContains("holder"));
    tw->loadScene("Menu");
    tw.step();
    EXPECT_EQ(tw->find("holder/kid"), kid);
    EXPECT_EQ(tw->find("level root"), nullptr);
}

TEST_F(SceneLoadTest, AnUnknownSceneLogsAndChangesNothing) {
    startInMenu();
    Ref<GameObject> menuRoot = tw->find("menu root");
    struct Case {
        const char* name; ///< or null to load by `index`
        int index;
        const char* logged;
    };
    for (auto [name, index, logged] : {Case{"Credits", 0, "Credits"},
                                       {"", 0, "not in the build list"},
                                       {nullptr, -1, "build index -1"},
                                       {nullptr, 3, "build index 3"}}) {
        clearLogLines();
        const bool accepted = name ? tw->loadScene(std::string_view(name)) : tw->loadScene(index);
        EXPECT_FALSE(accepted);
        EXPECT_TRUE(logContains(logged)) << logged;
        EXPECT_TRUE(logContains("Menu")) << "the line says which scene stays";
        tw.step(2);
        EXPECT_EQ(tw->activeSceneName(), "Menu");
        EXPECT_TRUE(menuRoot);
    }
    clearLogLines();
    EXPECT_EQ(tw->loadSceneAsync("Credits"), nullptr);
    EXPECT_TRUE(logContains("Credits"));
    tw.step(2);
    EXPECT_EQ(j.take(), Entries{});
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneLoadTest, ABackgroundLoadBuildsStepByStepAndWaitsForActivation) {
    startInMenu();
    Ref<GameObject> menuRoot = tw->find("menu root");
    auto load = tw->loadSceneAsync("Garage");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->sceneName(), "Garage");
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);

    // Progress rises while the builder and its steps run, one piece per frame, up to 0.9.
    std::vector<float> progress;
    for (int i = 0; i < kGarageSteps + 1; ++i) {
        tw.step();
        progress.push_back(load->progress());
    }
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
    }
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LT(progress[progress.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);

    // Built but not allowed: it holds at 0.9 and nothing of it wakes or can be found.
    tw.step(200);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(tw->activeSceneName(), "Menu");
    EXPECT_TRUE(menuRoot);
    EXPECT_EQ(tw->find("garage root"), nullptr);
    EXPECT_EQ(tw->find("car 0"), nullptr);
    EXPECT_EQ(tw->findObjectOfType<Recorder>()->label, "menu");
    EXPECT_EQ(j.take(), Entries{});
    EXPECT_EQ(garageBuilds, 1);

    load->allowSceneActivation = true;
    tw.step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(tw->activeSceneName(), "Garage");
    EXPECT_EQ(tw->activeSceneIndex(), 1);
    EXPECT_FALSE(menuRoot);
    const Entries e = j.take();
    EXPECT_TRUE(has(e, "menu:onDestroy"));
    EXPECT_TRUE(has(e, "garage:awake"));
    EXPECT_EQ(std::count(e.begin(), e.end(), "car:awake"), kGarageSteps);
    EXPECT_NE(tw->find("car 3"), nullptr);
    EXPECT_EQ(loaded, Entries{"Garage"});
    tw.step();
    EXPECT_EQ(std::count(j.entries.begin(), j.entries.end(), "car:start"), kGarageSteps);
    EXPECT_EQ(garageBuilds, 1);
}

/// A course whose next piece is known only once the last is placed: each build step queues the
/// next one from inside itself.
struct GrowingCourse {
    static constexpr int kPieces = 6;
    SceneBuild* build = nullptr;
    Entries placed;

    void queuePiece(int i) {
        // Small enough for std::function to hold in place, so a step list that grew under a running
        // step would move the running step itself.
        build->step([this, i] {
            if (i + 1 < kPieces) {
                queuePiece(i + 1);
            }
            const std::string name = "course piece " + std::to_string(i);
            build->world().createObject(name);
            placed.push_back(name);
        });
    }
};

TEST(SceneLoad, AStepMayQueueFurtherStepsInEitherKindOfLoad) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background load" : "direct load");
        testing_support::TestWorld tw;
        GrowingCourse course;
        tw->setBuildList({{"Course", [&course](SceneBuild& b) {
                               course.build = &b;
                               course.queuePiece(0);
                           }}});
        if (background) {
            const auto load = tw->loadSceneAsync("Course");
            ASSERT_NE(load, nullptr);
            float progress = 0.0f;
            for (int frame = 0; frame < 3 * GrowingCourse::kPieces && !load->isDone(); ++frame) {
                tw.step();
                EXPECT_GE(load->progress(), progress) << "the bar never moves back";
                progress = load->progress();
            }
            EXPECT_TRUE(load->isDone());
        } else {
            ASSERT_TRUE(tw->loadScene("Course"));
            tw.step();
        }
        EXPECT_EQ(tw->activeSceneName(), "Course");
        ASSERT_EQ(course.placed.size(), size_t(GrowingCourse::kPieces));
        for (int i = 0; i < GrowingCourse::kPieces; ++i) {
            EXPECT_EQ(course.placed[size_t(i)], "course piece " + std::to_string(i));
            EXPECT_NE(tw->find(course.placed[size_t(i)]), nullptr);
        }
    }
}

TEST_F(SceneLoadTest, AnAllowedBackgroundLoadActivatesOnceBuilt) {
    startInMenu();
    auto load = tw->loadSceneAsync("Level"); // no steps: built in one frame, active in the next
    tw.step();
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(tw->activeSceneName(), "Menu");
    tw.step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(tw->activeSceneName(), "Level");
    tw.step(5);
    EXPECT_EQ(loaded, Entries{"Level"}) << "activated once";
}

TEST_F(SceneLoadTest, ReloadingBuildsTheActiveSceneAfresh) {
    clearLogLines();
    tw->reloadActiveScene(); // nothing is loaded yet
    tw.step();
    EXPECT_EQ(tw->activeSceneName(), "");
    EXPECT_TRUE(logContains("no active scene"));

    startInMenu();
    Ref<GameObject> before = tw->find("menu root");
    tw->reloadActiveScene();
    tw.step();
    EXPECT_FALSE(before);
    EXPECT_NE(tw->find("menu root"), nullptr);
    EXPECT_EQ(j.take(), (Entries{"menu:onDisable", "button:onDisable", "menu:onDestroy", "button:onDestroy",
                                 "menu:awake", "menu:onEnable", "button:awake", "button:onEnable"}));
    EXPECT_EQ(loaded, Entries{"Menu"});
    EXPECT_EQ(tw->activeSceneIndex(), 0);
}

TEST_F(SceneLoadTest, ADirectLoadCancelsAPendingBackgroundLoad) {
    startInMenu();
    auto load = tw->loadSceneAsync("Garage");
    load->allowSceneActivation = false;
    tw.step(3); // partly built
    const size_t objectsWhileBuilding = tw->objectCount();
    EXPECT_GT(objectsWhileBuilding, 2u);
    clearLogLines();
    tw->loadScene("Level");
    tw.step();
    EXPECT_EQ(tw->activeSceneName(), "Level");
    EXPECT_TRUE(logContains("cancels the pending load of 'Garage'"));
    load->allowSceneActivation = true;
    tw.step(kGarageSteps + 5);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(tw->activeSceneName(), "Level");
    EXPECT_EQ(tw->find("garage root"), nullptr);
    EXPECT_EQ(tw->objectCount(), 1u) << "the half-built scene was freed";
    // The staged objects never woke, so they had no hooks to run.
    for (const auto& e : j.take()) {
        EXPECT_EQ(e.rfind("garage", 0), std::string::npos) << e;
        EXPECT_EQ(e.rfind("car", 0), std::string::npos) << e;
    }
    EXPECT_EQ(loaded, Entries{"Level"});

    // A second background load replaces the first one the same way.
    auto first = tw->loadSceneAsync("Garage");
    tw.step(2);
    clearLogLines();
    auto second = tw->loadSceneAsync("Menu");
    EXPECT_TRUE(logContains("replaces the pending load of 'Garage'"));
    tw.step(kGarageSteps + 5);
    EXPECT_FALSE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(tw->activeSceneName(), "Menu");
    EXPECT_EQ(tw->find("car 0"), nullptr);
}

TEST_F(SceneLoadTest, ListenersHearEveryActivationAndMayLoadAgain) {
    std::vector<std::string> second;
    tw->onSceneLoaded([&](const std::string& name) {
        second.push_back(name);
        if (name == "Menu") {
            tw->loadScene("Level"); // straight on: applied at the end of the next frame
        }
    });
    tw->loadScene("Menu");
    tw.step();
    EXPECT_EQ(tw->activeSceneName(), "Menu");
    tw.step();
    EXPECT_EQ(tw->activeSceneName(), "Level");
    tw->reloadActiveScene();
    tw.step(3);
    EXPECT_EQ(loaded, (Entries{"Menu", "Level", "Level"}));
    EXPECT_EQ(second, loaded);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Loaders compare the held progress against 0.9 exactly; it must not come out a hair below for any
// number of build steps.
TEST(SceneLoadProgress, HeldProgressIsExactlyPointNineForAnyStepCount) {
    for (int steps = 0; steps <= 60; ++steps) {
        testing_support::TestWorld tw;
        tw->setBuildList({{"Start", [](SceneBuild&) {}},
                          {"Big", [steps](SceneBuild& b) {
                               for (int i = 0; i < steps; ++i) {
                                   b.step([&b, i] { b.world().createObject("piece " + std::to_string(i)); });
                               }
                           }}});
        auto load = tw->loadSceneAsync("Big");
        ASSERT_NE(load, nullptr);
        load->allowSceneActivation = false;
        tw.step(steps + 3);
        EXPECT_EQ(load->progress(), 0.9f) << steps << " steps";
        EXPECT_FALSE(load->isDone());
    }
}

// A traffic spawner's disable hook destroys the cars it made, which are roots of their own: the
// scene change frees them with the rest of the old scene while they are still queued for
// destruction. No queue may outlive what it points at, however the scene is left.
TEST_F(SceneLoadTest, WhatTheOldSceneQueuesForDestructionOnItsWayOutIsNotReadAfterItIsFreed) {
    enum class Leave { DirectLoad, BackgroundLoad, Reload };
    struct Case {
        Leave leave;
        bool destroyComponents; // the hook destroys the cars' components rather than the cars
    };
    for (auto [leave, destroyComponents] : {Case{Leave::DirectLoad, false},
                                            {Leave::DirectLoad, true},
                                            {Leave::BackgroundLoad, false},
                                            {Leave::BackgroundLoad, true},
                                            {Leave::Reload, false},
                                            {Leave::Reload, true}}) {
        SCOPED_TRACE(testing::Message() << "leave " << int(leave) << ", components " << destroyComponents);
        startInMenu();
        std::vector<Ref<GameObject>> cars;
        std::vector<Recorder*> carParts;
        for (int i = 0; i < 3; ++i) {
            GameObject* car = tw->createObject("traffic car " + std::to_string(i)); // a root of its own
            carParts.push_back(addRecorder(car, j, "traffic car", false));
            cars.emplace_back(car);
        }
        Recorder* spawner =
            addRecorder(tw->createObject("spawner", tw->find("menu root")), j, "spawner", false);
        spawner->onDisabled = [&](Recorder&) {
            for (size_t i = 0; i < cars.size(); ++i) {
                if (destroyComponents) {
                    tw->destroy(carParts[i]);
                } else {
                    tw->destroy(cars[i].get());
                }
            }
        };
        tw.step();
        switch (leave) {
        case Leave::DirectLoad:
            ASSERT_TRUE(tw->loadScene("Level"));
            tw.step();
            break;
        case Leave::BackgroundLoad:
            ASSERT_NE(tw->loadSceneAsync("Level"), nullptr);
            tw.step(2);
            break;
        case Leave::Reload:
            tw->reloadActiveScene();
            tw.step();
            break;
        }
        // The next frames' end-of-frame passes run over whatever is still queued.
        tw.step(3);
        for (const auto& car : cars) {
            EXPECT_FALSE(car);
        }
        const Entries e = j.take();
        EXPECT_EQ(std::count(e.begin(), e.end(), "traffic car:onDestroy"), 3);
        EXPECT_NE(tw->find(leave == Leave::Reload ? "menu root" : "level root"), nullptr);
        if (leave != Leave::Reload) {
            ASSERT_TRUE(tw->loadScene("Menu"));
            tw.step();
        }
    }
}

} // namespace
} // namespace engine
