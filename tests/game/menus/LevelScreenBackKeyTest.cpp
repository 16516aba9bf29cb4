/*
 * Checks the back key on the level selection screen: it goes from the level list to the modes, and
 * from the modes to the previous scene. The Screen fixture builds the four panels and the key
 * component in a scene named "Here", so a changed scene name shows that the screen was left. Tests
 * go through simulated key input or call back() directly, then compare panels(), a four-digit
 * picture of what is visible. A press made while a loading picture is shown has to change nothing.
 */
#include "game/menus/LevelScreenBackKey.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/menus/MenuTestSupport.h"
#include "game/menus/VT_LevelSelection.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::Ref;
using game::LevelScreenBackKey;
using game::VT_LevelSelection;
using menus_test::markerScene;
using testing_support::TestWorld;

namespace {

/// The level selection's panels and the back key, in a scene called "Here" of a build list that
/// also holds the screen's previous scene.
struct Screen {
    Ref<VT_LevelSelection> screen;
    Ref<LevelScreenBackKey> key;
    Ref<GameObject> modePanel, levelPanel, loading, backLoading;

    explicit Screen(TestWorld& w) {
        // "Here" is opened as index 0. The second entry is the scene that PreviousScene refers to,
        // and it has to be listed for the last step back to succeed.
        w->setBuildList({markerScene("Here"), markerScene("VT_PlayerSelection")});
        menus_test::open(w, 0);
        w.build([&] {
            GameObject* root = w.make("LevelController");
            screen = root->addComponent<VT_LevelSelection>();
            key = root->addComponent<LevelScreenBackKey>();
            modePanel = w.make("ModeSelection");
            levelPanel = w.make("LevelSelection");
            loading = w.make("LoadingScreen");
            backLoading = w.make("BackLoading");
            screen->PreviousScene = game::Scenes::VT_PlayerSelection;
            screen->ModeSelection = modePanel;
            screen->LevelSelection = levelPanel;
            screen->LoadingScreen = loading;
            screen->loadingscreen1 = backLoading;
            key->screen = screen;
            // The level panel and the back picture start hidden. Once the first frame has hidden
            // the loading panel as well, the fixture rests at "1000", with only the modes shown.
            levelPanel->setActive(false);
            backLoading->setActive(false);
        });
        w.step(); // the screen starts: its loading panel hides
    }
    /// Which of mode panel, level panel, loading panel, back picture are shown, as "1000".
    std::string panels() const {
        std::string s;
        for (const auto& o : {modePanel, levelPanel, loading, backLoading}) {
            s += o->activeSelf() ? '1' : '0';
        }
        return s;
    }
};

// A full tap takes two frames. The second one lets the release register, so that the next tap
// counts as a new press.
void tapBack(TestWorld& w, const char* key) {
    engine::Input::current().pressKey(key);
    w.step();
    engine::Input::current().releaseKey(key);
    w.step();
}

} // namespace

TEST(LevelScreenBackKey, StepsFromTheLevelListToTheModesAndThenOutOfTheScreen) {
    // Escape on the desktop, the system back button on a phone.
    for (const char* keyName : {"Escape", "AC Back"}) {
        SCOPED_TRACE(keyName);
        TestWorld w;
        Screen s(w);
        // Puts the screen on the level list by hand, since the fixture starts on the modes.
        s.modePanel->setActive(false);
        s.levelPanel->setActive(true);
        tapBack(w, keyName);
        EXPECT_EQ(s.panels(), "1000") << "the level list gives way to the modes";
        EXPECT_EQ(w->activeSceneName(), "Here");
        tapBack(w, keyName);
        EXPECT_EQ(w->activeSceneName(), "VT_PlayerSelection") << "the modes give way to the garage";
    }
}

// If the key acted on being held instead of on being pressed, the second of the five frames would
// already leave the modes for the previous scene.
TEST(LevelScreenBackKey, AHeldKeyStepsOnce) {
    TestWorld w;
    Screen s(w);
    s.modePanel->setActive(false);
    s.levelPanel->setActive(true);
    engine::Input::current().pressKey("Escape");
    w.step(5);
    engine::Input::current().releaseKey("Escape");
    EXPECT_EQ(s.panels(), "1000") << "held for five frames, still only back to the modes";
    EXPECT_EQ(w->activeSceneName(), "Here");
}

// Either loading picture blocks the key. The level list is also tried under LoadingScreen, because
// there the key would otherwise swap panels and not scenes.
TEST(LevelScreenBackKey, DoesNothingWhileASceneIsLoading) {
    struct Case {
        const char* shownPicture;
        bool levelList;
    };
    for (auto [picture, levelList] :
         {Case{"LoadingScreen", false}, {"LoadingScreen", true}, {"BackLoading", false}}) {
        SCOPED_TRACE(std::string(picture) + (levelList ? " over the level list" : " over the modes"));
        TestWorld w;
        Screen s(w);
        s.modePanel->setActive(!levelList);
        s.levelPanel->setActive(levelList);
        (std::string(picture) == "LoadingScreen" ? s.loading : s.backLoading)->setActive(true);
        const std::string before = s.panels();
        s.key->back();
        // Two frames give a wrongly requested scene change time to happen before the name is
        // checked.
        w.step(2);
        EXPECT_EQ(s.panels(), before);
        EXPECT_EQ(w->activeSceneName(), "Here");
    }
}

// With no screen assigned, back() has to report the problem in the log and return without using
// the missing reference.
TEST(LevelScreenBackKey, WithoutAScreenLogsAndStays) {
    TestWorld w;
    Screen s(w);
    s.key->screen = nullptr;
    s.key->back();
    w.step(2);
    EXPECT_TRUE(engine::logContains("level screen back: no level selection"));
    EXPECT_EQ(w->activeSceneName(), "Here");
}
