/*
 * Checks the loading screen, which loads the scene named in the static LoadScene::SceneName while
 * a bar and a percentage follow the progress. A test sets that name first and then opens the
 * loading scene, because the load begins when the component starts. LoadingProbe sits on the
 * loader's object and writes what each frame showed into a Watched owned by the test, so the
 * record is still there once the loading scene has gone. The last test covers SceneChange, which
 * switches scenes by build index.
 */
#include "game/menus/LoadScene.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuTestSupport.h"
#include "game/menus/SceneChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::Ref;
using game::LoadScene;
using menus_test::markerScene;
using menus_test::sceneOf;
using testing_support::TestWorld;

namespace {

/// What the loading screen showed, frame by frame, until it went away.
struct Watched {
    std::vector<std::string> texts;
    std::vector<float> fills;
    int lastValue = -1;
    int frames = 0;
};

/// Records the loading screen after the routines of each frame have run (late in the frame), so the
/// frame in which the new scene opens is seen too.
class LoadingProbe : public engine::Component {
    ENGINE_COMPONENT(LoadingProbe, engine::Component)
    Watched* seen = nullptr;
    // Reads the text without a null check, so every scene with a probe must give its loader a text
    // object. The bar may be missing, in which case `fills` stays empty while `texts` still grows
    // by one per frame.
    void lateUpdate() override {
        auto* loader = gameObject().getComponent<LoadScene>();
        ++seen->frames;
        seen->texts.push_back(loader->Loadingtext->getComponent<engine::Text>()->text);
        if (loader->loadingslider) {
            seen->fills.push_back(loader->loadingslider->fillAmount());
        }
        seen->lastValue = loader->loadingvalue;
    }
};

ENGINE_REFLECT(LoadingProbe) {}

/// A loading scene like the game's: a bar, a percentage text and the loader (bar optional).
engine::SceneDef loadingScene(bool withBar, Watched* seen) {
    // The build function captures the pointer, so a Watched passed in has to outlive the loading
    // scene. A null pointer leaves the probe out.
    return sceneOf("LoadingScene", [withBar, seen](engine::World& w) {
        engine::GameObject* canvas = w.createObject("Canvas");
        auto* loader = canvas->addComponent<LoadScene>();
        if (withBar) {
            auto* bar = w.createObject("Bar", canvas)->addComponent<engine::Image>();
            bar->fillMethod = engine::FillMethod::Horizontal;
            bar->setFillAmount(0.0f);
            loader->loadingslider = bar;
        }
        auto* text = w.createObject("Percent", canvas);
        // A dash is something the loader does not write itself, which lets a test see whether the
        // text has been touched yet.
        text->addComponent<engine::Text>()->text = "-";
        loader->Loadingtext = text;
        if (seen != nullptr) {
            canvas->addComponent<LoadingProbe>()->seen = seen;
        }
    });
}

/// Runs frames until the loading scene is gone (at most `maxFrames`).
void runLoading(TestWorld& w, int maxFrames) {
    // The frame limit turns a load that does not finish into a failed scene check afterwards,
    // instead of an endless loop.
    for (int f = 0; f < maxFrames && w->activeSceneName() == "LoadingScene"; ++f) {
        w.step();
    }
}

} // namespace

TEST(LoadScene, TheBarFollowsARealLoadAndTheSceneOpensAtItsEnd) {
    // 2 build steps is a count for which the engine's held progress rounds just below 0.9.
    for (int steps : {0, 2, 8, 40}) {
        SCOPED_TRACE("build steps " + std::to_string(steps));
        TestWorld w;
        Watched seen;
        w->setBuildList({markerScene("Menu"), loadingScene(true, &seen), markerScene("Target", steps)});
        // The name has to be set before the loading scene opens at index 1, since the loader reads
        // it when it starts.
        LoadScene::SceneName = "Target";
        menus_test::open(w, 1);
        ASSERT_EQ(w->activeSceneName(), "LoadingScene");
        runLoading(w, 200);
        EXPECT_EQ(w->activeSceneName(), "Target");
        ASSERT_FALSE(seen.texts.empty());
        // The last frame shows "100%" and a full bar while loadingvalue remains at 89, so the
        // closing text is written separately from the counted value.
        EXPECT_EQ(seen.texts.back(), "100%");
        EXPECT_EQ(seen.lastValue, 89);
        EXPECT_NEAR(seen.fills.back(), 1.0f, 1e-5f);
        // The bar may pause, but it must not move backwards.
        for (size_t k = 1; k < seen.fills.size(); ++k) {
            EXPECT_GE(seen.fills[k], seen.fills[k - 1]) << "frame " << k;
        }
        // Every text before the last is a plain percentage below 100.
        for (size_t k = 0; k + 1 < seen.texts.size(); ++k) {
            const std::string& t = seen.texts[k];
            ASSERT_TRUE(!t.empty() && t.back() == '%') << t;
            // stoi stops at the percent sign, so "37%" is read as 37.
            EXPECT_LT(std::stoi(t), 100) << t;
        }
        if (steps >= 8) {
            // The bar visibly moves: several distinct values on the way.
            std::vector<std::string> distinct(seen.texts.begin(), seen.texts.end());
            // unique() removes only neighbouring repeats, so this counts changes of the text.
            // Loads of fewer than 8 steps are left out because they may end too soon to show five
            // values.
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            EXPECT_GE(distinct.size(), 5u);
        }
        EXPECT_TRUE(engine::logContains("Target"));
    }
}

// Without a bar the loader writes no intermediate percentages and loadingvalue stays 0. The text
// goes from its dash to "100%", and the scene must open all the same.
TEST(LoadScene, WithoutABarOnlyTheFinalTextIsWrittenAndTheSceneStillOpens) {
    TestWorld w;
    Watched seen;
    w->setBuildList({markerScene("Menu"), loadingScene(false, &seen), markerScene("Target", 6)});
    LoadScene::SceneName = "Target";
    menus_test::open(w, 1);
    runLoading(w, 200);
    EXPECT_EQ(w->activeSceneName(), "Target");
    ASSERT_FALSE(seen.texts.empty());
    EXPECT_EQ(seen.texts.back(), "100%");
    EXPECT_EQ(seen.texts.front(), "-");
    EXPECT_EQ(seen.lastValue, 0);
}

TEST(LoadScene, ContinueLetsThePendingSceneOpenAtOnce) {
    TestWorld w;
    Watched seen;
    w->setBuildList({markerScene("Menu"), loadingScene(true, &seen), markerScene("Target", 30)});
    LoadScene::SceneName = "Target";
    menus_test::open(w, 1);
    // Three frames into a load of 30 steps, the progress check below makes sure that
    // ContinueLoadScene() is called while the load is still under way.
    w.step(3);
    auto* loader = w->findObjectOfType<LoadScene>();
    ASSERT_NE(loader, nullptr);
    ASSERT_LT(loader->asyncLoadProgress(), 0.5f);
    loader->ContinueLoadScene(); // no ad manager here: no interstitial, activation allowed
    EXPECT_TRUE(loader->asyncLoad->allowSceneActivation);
    runLoading(w, 200);
    EXPECT_EQ(w->activeSceneName(), "Target");
}

// No load can begin for a name outside the build list. The progress of -1 stands for "no load", as
// opposed to 0 for one that has just begun.
TEST(LoadScene, AnUnknownSceneNameLeavesThePlayerOnTheLoadingScreen) {
    TestWorld w;
    w->setBuildList({markerScene("Menu"), loadingScene(true, nullptr)});
    LoadScene::SceneName = "Nowhere";
    menus_test::open(w, 1);
    w.step(10);
    EXPECT_EQ(w->activeSceneName(), "LoadingScene");
    EXPECT_TRUE(engine::logContains("'Nowhere' is not in the build list"));
    EXPECT_FLOAT_EQ(w->findObjectOfType<LoadScene>()->asyncLoadProgress(), -1.0f);
}

TEST(LoadScene, AnInSceneLoadingPanelLoadsOnceWhenFirstShown) {
    TestWorld w;
    Ref<engine::GameObject> panel;
    w->setBuildList({sceneOf("Menu",
                             [&panel](engine::World& world) {
                                 panel = world.createObject("LoadingPanel");
                                 auto* text = world.createObject("Percent", panel.get());
                                 text->addComponent<engine::Text>();
                                 panel->addComponent<LoadScene>()->Loadingtext = text;
                                 panel->setActive(false);
                             }),
                     markerScene("Target", 20)});
    menus_test::open(w, 0);
    w.step(5);
    // The `true` argument extends the search to inactive objects, which is needed because the
    // panel is still hidden.
    EXPECT_EQ(w->findObjectOfType<LoadScene>(true)->asyncLoadProgress(), -1.0f)
        << "nothing loads while hidden";

    // Set while the panel is still hidden, since showing it starts the loader, which reads the
    // name then.
    LoadScene::SceneName = "Target";
    panel->setActive(true);
    w.step(3);
    // Hidden and shown again: the component has started already, so no second load replaces the first.
    panel->setActive(false);
    panel->setActive(true);
    w.step(2);
    // A second load would have logged this message. Progress above 0 then confirms that the first
    // load is still the one running, and the 20 build steps keep it from finishing before the
    // check.
    EXPECT_FALSE(engine::logContains("replaces the pending load"));
    EXPECT_GT(w->findObjectOfType<LoadScene>()->asyncLoadProgress(), 0.0f);
}

// The name is static and would otherwise last as long as the process, so it has to take part in
// the reset that imitates a relaunch.
TEST(LoadScene, TheNextSceneNameIsForgottenByARelaunch) {
    TestWorld w;
    LoadScene::SceneName = "Gameplay";
    engine::ProcessState::resetAll();
    EXPECT_EQ(LoadScene::SceneName, "");
}

TEST(SceneChange, LoadsTheIndexItIsGivenAndIgnoresOneOutsideTheList) {
    TestWorld w;
    w->setBuildList({markerScene("A"), markerScene("B"), markerScene("C")});
    menus_test::open(w, 0);
    auto* change = w.make("Buttons")->addComponent<game::SceneChange>();
    // Valid indices run from 0 to 2 here, so 2 is the last usable one and 3 is the first outside
    // the list.
    change->ChangeScene(2);
    w.step();
    EXPECT_EQ(w->activeSceneName(), "C");

    // A new component is made because the first one belonged to the scene that has just been
    // replaced.
    change = w.make("Buttons")->addComponent<game::SceneChange>();
    change->ChangeScene(3);
    w.step();
    EXPECT_EQ(w->activeSceneName(), "C");
    EXPECT_TRUE(engine::logContains("no scene at build index 3"));
}
