/*
 * Runs the level-selection screen through choosing a level, choosing a mode, unlocking modes and
 * leaving for another scene. Screen builds the object tree, and the first step then lets the
 * component collect its buttons and preselect a level, so it comes before calls that use
 * LevelButtons. The chosen level is kept in Preferences under stuntLevels and counts from 0, while
 * button names and captions count from 1. The next scene's name goes through the static
 * LoadScene::SceneName, which tests set beforehand wherever they check it.
 */
#include "game/menus/VT_LevelSelection.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdCalls.h"
#include "game/ads/RewardDispatch.h"
#include "game/menus/LoadScene.h"
#include "game/menus/MenuTestSupport.h"
#include "game/menus/ModeSelection.h"
#include "game/state/Keys.h"
#include "game/state/VT_SaveData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Preferences;
using engine::Ref;
using game::VT_LevelSelection;
using menus_test::markerScene;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// The level-selection scene in small: the mode panel (shown) in front of the level panel (hidden, as
/// the scene starts), level buttons named as given, each with its highlight (child 0) and caption
/// (child 4), the two mode locks and the two loading pictures.
struct Screen {
    Ref<VT_LevelSelection> screen;
    Ref<GameObject> modePanel, levelPanel, levelsPanel, loading, backLoading, lock3, lock4;
    std::vector<Ref<GameObject>> levels; // in the order given

    Screen(TestWorld& w, const std::vector<std::string>& names, bool levelPanelShown = false) {
        w.build([&] {
            GameObject* root = w.make("LevelSelectionScreen");
            screen = root->addComponent<VT_LevelSelection>();
            modePanel = w.make("ModePanel", root);
            levelPanel = w.make("LevelPanel", root);
            levelsPanel = w.make("Levels", levelPanel.get());
            for (const std::string& name : names) {
                GameObject* level = w.make(name, levelsPanel.get());
                level->addComponent<engine::Button>();
                // Every highlight starts lit, so a test sees whether the screen darkens those not
                // chosen.
                w.make("Highlight", level)->setActive(true);
                // Three fillers take child indexes 1 to 3, which puts the caption at index 4.
                for (int c = 1; c < 4; ++c) {
                    w.make("Part" + std::to_string(c), level);
                }
                w.make("Caption", level)->addComponent<engine::Text>();
                levels.emplace_back(level);
            }
            // Left shown on purpose: the first step is expected to hide it.
            loading = w.make("Loading", root);
            backLoading = w.make("BackLoading", root);
            lock3 = w.make("Mode3Lock", modePanel.get());
            lock4 = w.make("Mode4Lock", modePanel.get());
            screen->LoadingScreen = loading;
            screen->LevelsPanel = levelsPanel;
            screen->ModeSelection = modePanel;
            screen->LevelSelection = levelPanel;
            screen->mode3Locked = lock3;
            screen->mode4locked = lock4;
            screen->loadingscreen1 = backLoading;
            backLoading->setActive(false);
            // Hidden only after its buttons exist. They stay active themselves but are inactive
            // through this parent, and the screen must find them all the same.
            levelPanel->setActive(levelPanelShown);
        });
    }
    /// The names of the cached buttons, in list order.
    std::string order() const {
        std::string s;
        for (const auto& b : screen->LevelButtons) {
            s += (s.empty() ? "" : " ") + b->gameObject().name();
        }
        return s;
    }
    /// Which cached buttons show their highlight, as "0100".
    std::string highlights() const {
        std::string s;
        for (const auto& b : screen->LevelButtons) {
            s += b->gameObject().child(0)->activeSelf() ? '1' : '0';
        }
        return s;
    }
    // Gives nullptr for a name that was not passed to the constructor; callers use the result
    // unchecked, so ask only for names that were.
    GameObject* level(const std::string& name) const {
        for (const auto& l : levels) {
            if (l->name() == name) {
                return l.get();
            }
        }
        return nullptr;
    }
};

// numbered(3) gives "1", "2", "3", so the button for level index k is named k + 1.
std::vector<std::string> numbered(int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) {
        names.push_back(std::to_string(k));
    }
    return names;
}

} // namespace

TEST(VT_LevelSelection, ButtonsAreListedByTheNumberTheyAreNamedWithShownOrHidden) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "level panel shown" : "level panel hidden");
        TestWorld w;
        // Sorting as text would give 1, 10, 2, so this set shows that the names are compared as
        // numbers.
        Screen s(w, {"10", "2", "1"}, shown);
        w.step();
        EXPECT_EQ(s.order(), "1 2 10");
        EXPECT_EQ(s.level("10")->child(4)->getComponent<engine::Text>()->text, "Level 10");
        EXPECT_EQ(s.level("2")->child(4)->getComponent<engine::Text>()->text, "Level 2");
        // Fresh install: level 0 (button "1") is chosen and only its highlight shows.
        EXPECT_EQ(s.highlights(), "100");
        EXPECT_TRUE(s.screen->isselect);
        // The default of -1 tells a stored level 0 from a key that was never written.
        EXPECT_EQ(Preferences::getInt(keys::stuntLevels, -1), 0);
        EXPECT_EQ(s.screen->PlayableLevels, 35);
        EXPECT_FALSE(s.loading->activeSelf());
    }
}

TEST(VT_LevelSelection, AButtonNotNamedWithANumberIsLeftOutWithALogLine) {
    TestWorld w;
    // "3x" starts with a digit, so the whole name has to be a number, not just its beginning.
    Screen s(w, {"2", "Back", "1", "3x"});
    w.step();
    EXPECT_EQ(s.order(), "1 2");
    EXPECT_TRUE(engine::logContains("button 'Back' is not named with a level number"));
    EXPECT_TRUE(engine::logContains("button '3x' is not named with a level number"));
}

TEST(VT_LevelSelection, TheHighestOpenLevelIsPreselectedWithinTheList) {
    struct Case {
        int unlocked; // -1: key missing
        int expect;
        const char* highlights;
    };
    // Four buttons allow indexes 0 to 3. A stored 34 is brought down to 3, -5 is brought up to 0,
    // and a missing key counts as 0.
    for (auto [unlocked, expect, highlights] : {Case{-1, 0, "1000"}, Case{2, 2, "0010"}, Case{3, 3, "0001"},
                                                Case{34, 3, "0001"}, Case{-5, 0, "1000"}}) {
        SCOPED_TRACE(unlocked);
        TestWorld w;
        if (unlocked != -1) {
            Preferences::setInt(keys::unlockedStuntLevel, unlocked);
        }
        Screen s(w, numbered(4));
        w.step();
        EXPECT_EQ(s.screen->lastlevel, expect);
        EXPECT_EQ(Preferences::getInt(keys::stuntLevels, -1), expect);
        EXPECT_EQ(s.highlights(), highlights);
    }
}

TEST(VT_LevelSelection, PressingALevelButtonMovesTheChoiceToIt) {
    TestWorld w;
    Preferences::setInt(keys::unlockedStuntLevel, 1);
    // Made out of order, so a press must use the place in the sorted list: "3" is made first but
    // is level index 2.
    Screen s(w, {"3", "1", "2"});
    w.step();
    // The level panel opens in front of the hidden list; its buttons then work.
    s.levelPanel->setActive(true);
    s.level("3")->getComponent<engine::Button>()->click();
    EXPECT_EQ(s.screen->lastlevel, 2);
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 2);
    EXPECT_EQ(s.highlights(), "001");
    s.level("1")->getComponent<engine::Button>()->click();
    EXPECT_EQ(s.highlights(), "100");
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 0);
}

TEST(VT_LevelSelection, PlayLevelRefusesANegativeLevelAndToleratesOneBeyondTheList) {
    TestWorld w;
    Screen s(w, numbered(2));
    w.step();
    // Refused before anything changes, so the choice stays at level 0.
    s.screen->PlayLevel(-1);
    EXPECT_EQ(s.screen->lastlevel, 0);
    EXPECT_TRUE(engine::logContains("level -1 does not exist"));
    // Level 7 is stored although there are only two buttons. The old highlight goes dark and there
    // is none to light, hence "00".
    s.screen->PlayLevel(7);
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 7);
    EXPECT_EQ(s.highlights(), "00");
    // Moving back must also cope with an old choice, 7, that has no button to darken.
    s.screen->PlayLevel(1);
    EXPECT_EQ(s.highlights(), "01");
}

TEST(VT_LevelSelection, PlayWaitsForAChosenLevelThenNamesTheNextScene) {
    TestWorld w;
    // Set to a known value, because a static keeps what an earlier test left in it.
    game::LoadScene::SceneName = "MainMenu";
    Screen s(w, numbered(2));
    w.step();
    // The first step already preselected a level, so the flag is cleared to reach the case with no
    // choice; PlayLevel sets it again below.
    s.screen->isselect = false;
    s.screen->selectlevel();
    EXPECT_FALSE(s.loading->activeSelf());
    EXPECT_EQ(game::LoadScene::SceneName, "MainMenu");
    s.screen->PlayLevel(1);
    s.screen->selectlevel();
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_EQ(game::LoadScene::SceneName, "VT_Gameplay");
}

TEST(VT_LevelSelection, ThePlayButtonOfTheModePanelMovesOnByMode) {
    struct Case {
        int mode;
        bool levelsShown;
        bool loadingShown;
        const char* sceneName;
        int stuntLevel; // the key after the press
    };
    // Mode 1 swaps to the level panel and keeps the preselected level 2. Modes 2 and 3 go to
    // loading, name the gameplay scene and reset the level to 0; mode 4 does the same but leaves
    // the scene name alone. Mode 5 stands for an unknown mode: its number is stored and nothing
    // else moves.
    for (auto [mode, levelsShown, loadingShown, sceneName, stuntLevel] :
         {Case{1, true, false, "Before", 2}, Case{2, false, true, "VT_Gameplay", 0},
          Case{3, false, true, "VT_Gameplay", 0}, Case{4, false, true, "Before", 0},
          Case{5, false, false, "Before", 2}}) {
        SCOPED_TRACE(mode);
        TestWorld w;
        // Gives a preselected level other than 0, so that the reset to 0 in some modes can be
        // seen.
        Preferences::setInt(keys::unlockedStuntLevel, 2);
        game::LoadScene::SceneName = "Before";
        Screen s(w, numbered(3));
        w.step();
        s.screen->currentmode = mode;
        s.screen->playMode();
        EXPECT_EQ(Preferences::getInt(keys::modes), mode);
        // The mode is readable in two places, the preference key and the save data, and they must
        // agree.
        EXPECT_EQ(game::VT_SaveData::Instance().ModeID(), mode);
        EXPECT_EQ(s.modePanel->activeSelf(), mode == 5);
        EXPECT_EQ(s.levelPanel->activeSelf(), levelsShown);
        EXPECT_EQ(s.loading->activeSelf(), loadingShown);
        EXPECT_EQ(game::LoadScene::SceneName, sceneName);
        EXPECT_EQ(Preferences::getInt(keys::stuntLevels), stuntLevel);
    }
}

TEST(VT_LevelSelection, TheEndlessButtonOfTheModePanelStoresModeThree) {
    TestWorld w;
    Screen s(w, numbered(2));
    game::ModeSelection* modes = nullptr;
    // Adds the mode buttons to the fixture's own panel before the first step, so both components
    // start in the same frame.
    w.build([&] {
        GameObject* panel = s.modePanel.get();
        modes = panel->addComponent<game::ModeSelection>();
        for (const char* name : {"Stunt", "Drift", "Endless"}) {
            GameObject* button = w.make(name, panel);
            w.make("Face", button);
            w.make("Highlight", button)->setActive(false);
            modes->mode.emplace_back(button);
        }
    });
    w.step();
    EXPECT_EQ(s.screen->currentmode, 1);
    // Follows the whole path: the button sets currentmode on the screen, and playMode then stores
    // it.
    modes->mode3();
    s.screen->playMode();
    EXPECT_EQ(Preferences::getInt(keys::modes), 3);
}

TEST(VT_LevelSelection, TheBackButtonLoadsThePreviousScene) {
    TestWorld w;
    w->setBuildList({markerScene("Here"), markerScene("VT_MainMenu")});
    menus_test::open(w, 0);
    // Built after open(), so the screen belongs to the scene that is already running.
    Screen s(w, numbered(1));
    w.step();
    // PreviousScene is not set here, so this also checks its default. The loading picture appears
    // at once, but the scene changes only with the next step.
    s.screen->BackBtn();
    EXPECT_TRUE(s.backLoading->activeSelf());
    w.step();
    EXPECT_EQ(w->activeSceneName(), "VT_MainMenu");
}

TEST(VT_LevelSelection, ABackSceneMissingFromTheBuildListLogsAndStays) {
    TestWorld w;
    w->setBuildList({markerScene("Here")});
    menus_test::open(w, 0);
    Screen s(w, numbered(1));
    // Its name is not in the one-entry build list, so the load has to fail and leave the current
    // scene running.
    s.screen->PreviousScene = game::Scenes::VT_PlayerSelection;
    w.step();
    s.screen->BackBtn();
    w.step();
    EXPECT_EQ(w->activeSceneName(), "Here");
    EXPECT_TRUE(engine::logContains("scene 'VT_PlayerSelection' is not in the build list"));
}

TEST(VT_LevelSelection, UnlockingAModeHidesItsLockAndStoresIt) {
    struct Case {
        int mode;
        bool lock3, lock4;
    };
    // The flags say whether each lock is still shown afterwards. Mode 2 has no lock, so both stay.
    for (auto [mode, lock3, lock4] : {Case{3, false, true}, Case{4, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(mode);
        TestWorld w;
        Screen s(w, numbered(1));
        w.step();
        s.screen->unlockMode(mode);
        EXPECT_EQ(s.lock3->activeSelf(), lock3);
        EXPECT_EQ(s.lock4->activeSelf(), lock4);
        // An unlocked mode is stored as 2; a key never written reads as 0.
        EXPECT_EQ(Preferences::getInt(keys::UnlockMode3), lock3 ? 0 : 2);
        EXPECT_EQ(Preferences::getInt(keys::UnlockMode4), lock4 ? 0 : 2);
    }
}

TEST(VT_LevelSelection, AWatchedModeThreeAdOpensTheModeForTheNextVisitToo) {
    TestWorld w;
    {
        Screen s(w, numbered(1));
        w.step();
        // The reward is granted by name and reaches the screen that is alive at that moment.
        EXPECT_TRUE(game::RewardDispatch::grant("Mode3"));
        EXPECT_FALSE(s.lock3->activeSelf());
    }
    // Stored preferences outlast the relaunch, so the unlock must come from them and not from the
    // first screen.
    w.relaunch();
    Screen again(w, numbered(1));
    // The new screen is built with its lock shown; only the first step reads the stored unlock and
    // hides it.
    EXPECT_TRUE(again.lock3->activeSelf());
    w.step();
    EXPECT_FALSE(again.lock3->activeSelf());
    EXPECT_TRUE(again.lock4->activeSelf());
}

TEST(VT_LevelSelection, ModeAdButtonsNeedTheAdManager) {
    for (bool withAds : {false, true}) {
        SCOPED_TRACE(withAds ? "ad manager" : "no ad manager");
        TestWorld w;
        // A device the ad manager does not advertise on grants the reward at once.
        w.device().setSystemMemoryMB(1024);
        if (withAds) {
            w.make("Ads")->addComponent<game::AdCalls>();
        }
        Screen s(w, numbered(1));
        w.step();
        s.screen->mode3Unlocked();
        s.screen->mode4Unlocked();
        // Without the manager a press changes nothing, so both locks stay; with it, both go at
        // once, before another step.
        EXPECT_EQ(s.lock3->activeSelf(), !withAds);
        EXPECT_EQ(s.lock4->activeSelf(), !withAds);
        EXPECT_EQ(Preferences::getInt(keys::UnlockMode4), withAds ? 2 : 0);
    }
}

TEST(VT_LevelSelection, LevelsInitOpensButtonsByProgressOrByTheLimit) {
    struct Case {
        bool locked;
        int level; // the template's "Level"
        const char* open;
        const char* marks; // child 0 of each button
    };
    // With Locked set, level 2 opens the first two buttons and child 0 marks the closed ones.
    // Level 9 is more than the four buttons and opens them all. With Locked off, the level plays
    // no part and child 0 is lit on each button.
    for (auto [locked, level, open, marks] :
         {Case{true, 2, "1100", "0011"}, Case{true, 9, "1111", "0000"}, Case{false, 2, "1111", "1111"}}) {
        SCOPED_TRACE(std::string(locked ? "locked, level " : "open, level ") + std::to_string(level));
        TestWorld w;
        game::VT_SaveData::Instance().setLevel(level);
        Screen s(w, numbered(4), true);
        w.step();
        s.screen->Locked = locked;
        s.screen->LevelsInit();
        std::string gotOpen;
        for (const auto& b : s.screen->LevelButtons) {
            gotOpen += b->interactable ? '1' : '0';
        }
        EXPECT_EQ(gotOpen, open);
        EXPECT_EQ(s.highlights(), marks);
        // LevelsInit also goes back to the mode panel, though this fixture started with the level
        // panel shown.
        EXPECT_TRUE(s.modePanel->activeSelf());
        EXPECT_FALSE(s.levelPanel->activeSelf());
    }
    // Without locks, only the levels past the limit close.
    TestWorld w;
    Screen s(w, numbered(4), true);
    w.step();
    // The limit is the last open index, not a count: with 1, index 1 is still open and index 2 is
    // closed.
    s.screen->PlayableLevels = 1;
    s.screen->LevelsInit();
    EXPECT_TRUE(s.screen->LevelButtons[1]->interactable);
    EXPECT_FALSE(s.screen->LevelButtons[2]->interactable);
}

TEST(VT_LevelSelection, LevelStartLoadsTheNextSceneInTheBackground) {
    TestWorld w;
    // Two extra build steps make the load take three frames to reach 0.9, so it cannot finish at
    // once.
    w->setBuildList({markerScene("Here"), markerScene("VT_Gameplay", 2)});
    menus_test::open(w, 0);
    Screen s(w, numbered(1));
    w.step();
    s.screen->startRoutine("LevelStart", s.screen->LevelStart());
    // No step has run yet, so startRoutine must carry the routine as far as starting the load.
    EXPECT_NE(s.screen->async, nullptr) << "the load is kept";
    // Capped at ten frames, so a load that never finishes fails the check below instead of hanging
    // the test.
    for (int frame = 0; frame < 10 && w->activeSceneName() != "VT_Gameplay"; ++frame) {
        w.step();
    }
    EXPECT_EQ(w->activeSceneName(), "VT_Gameplay");
}

TEST(VT_LevelSelection, AButtonLeftBehindByTheScreenNoLongerCallsIt) {
    TestWorld w;
    Screen s(w, numbered(2), true);
    w.step();
    engine::Button* second = s.level("2")->getComponent<engine::Button>();
    // Destroys only the component; its object and the buttons stay, so `second` is still valid
    // after the step.
    w->destroy(s.screen.get());
    w.step();
    second->click(); // would reach a destroyed screen
    // Button "2" would have stored 1, so 0 shows that the press no longer reached a handler.
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 0);
}
