/*
 * Checks a level list that shows which levels are open, lets the player choose one and starts the
 * driving scene. The highest open level is read from Preferences when the list is shown, and the
 * choice is written back there, so a test stores its progress before it builds or shows the list.
 * The List fixture builds the screen, and looks() turns all locks and highlights into one string
 * that can be compared at once.
 */
#include "game/menus/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuTestSupport.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"
#include "game/state/cashUpdate.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::Preferences;
using engine::Ref;
using game::LevelManager;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

constexpr int kLevels = 19;

/// A level list of 19 levels, each with a shown lock and a shown highlight, under a screen that
/// starts shown or hidden.
struct List {
    Ref<LevelManager> list;
    Ref<GameObject> screen;
    Ref<engine::Text> cash;

    List(TestWorld& w, bool shown) {
        // The three parallel lists are filled before the screen's final visibility is set, with
        // index k meaning the same level in each. Locks and highlights all start shown, so the
        // list has to hide the ones that do not belong.
        w.build([&] {
            w.make("DataManager")->addComponent<game::GamePlayDataManager>();
            GameObject* wallet = w.make("Wallet");
            cash = wallet->addComponent<engine::Text>();
            wallet->addComponent<game::cashUpdate>()->CashText = cash;
            screen = w.make("LevelSelection");
            list = screen->addComponent<LevelManager>();
            for (int k = 0; k < kLevels; ++k) {
                GameObject* button = w.make("Level " + std::to_string(k), screen.get());
                list->levels.emplace_back(button);
                list->lockImages.emplace_back(w.make("Lock", button));
                list->selected.emplace_back(w.make("Selected", button));
            }
            list->loadingPanel = w.make("Loading", screen.get());
            list->loadingPanel->setActive(false);
            screen->setActive(shown);
        });
    }

    /// "L" for a shown lock, "S" for a shown highlight, "." for neither, one letter per level.
    std::string looks() const {
        std::string out;
        for (int k = 0; k < kLevels; ++k) {
            const bool lock = list->lockImages[static_cast<size_t>(k)]->activeSelf();
            const bool sel = list->selected[static_cast<size_t>(k)]->activeSelf();
            out += lock && sel ? '?' : lock ? 'L' : sel ? 'S' : '.';
        }
        return out;
    }
};

} // namespace

// Levels above the stored index are locked. With 2 stored, levels 0 and 1 are plain, 2 is
// highlighted and 3 to 18 are locked. With nothing stored, level 0 is the open one.
TEST(LevelManager, OpensLocksUpToTheHighestOpenLevelAndHighlightsIt) {
    struct Case {
        int unlocked; ///< -1: never stored
        const char* looks;
    };
    for (const auto& c :
         {Case{-1, "SLLLLLLLLLLLLLLLLLL"}, Case{2, "..SLLLLLLLLLLLLLLLL"}, Case{18, "..................S"}}) {
        SCOPED_TRACE(c.unlocked);
        TestWorld w;
        if (c.unlocked >= 0) {
            Preferences::setInt(keys::unlockedLevel, c.unlocked);
        }
        List l(w, true);
        EXPECT_EQ(l.looks(), c.looks);
        // The fallback of -1 tells a missing key apart from a stored level 0.
        EXPECT_EQ(Preferences::getInt(keys::LevelSelected, -1), std::max(c.unlocked, 0));
    }
}

TEST(LevelManager, LockedLevelsAreIgnoredAndOpenOnesMoveTheHighlight) {
    TestWorld w;
    Preferences::setInt(keys::unlockedLevel, 2);
    List l(w, true);
    // Level 3 is the first locked one when 2 is the highest open level, so neither the picture nor
    // the stored choice may change.
    l.list->selectLevel(3);
    EXPECT_EQ(l.looks(), "..SLLLLLLLLLLLLLLLL");
    EXPECT_EQ(Preferences::getInt(keys::LevelSelected, -1), 2);
    l.list->selectLevel(0);
    EXPECT_EQ(l.looks(), "S..LLLLLLLLLLLLLLLL");
    EXPECT_EQ(Preferences::getInt(keys::LevelSelected, -1), 0);
    l.list->selectLevel(-1);
    EXPECT_EQ(Preferences::getInt(keys::LevelSelected, -1), 0);

    // Shown again, the list comes back on the highest open level.
    l.screen->setActive(false);
    // The progress changes while the list is hidden. Showing it again must drop the earlier choice
    // of level 0 and pick level 4.
    Preferences::setInt(keys::unlockedLevel, 4);
    l.screen->setActive(true);
    EXPECT_EQ(l.looks(), "....SLLLLLLLLLLLLLL");
    EXPECT_EQ(Preferences::getInt(keys::LevelSelected, -1), 4);
}

// A hidden list must not store a selection, even after a frame has run. Showing it stores the
// selection during the call, while the cash text is checked one frame later.
TEST(LevelManager, AHiddenListWaitsUntilItIsShown) {
    TestWorld w;
    Preferences::setInt(keys::unlockedLevel, 1);
    Preferences::setInt(keys::Cash, 640);
    List l(w, false);
    w.step();
    EXPECT_FALSE(Preferences::hasKey(keys::LevelSelected));
    l.screen->setActive(true);
    EXPECT_EQ(Preferences::getInt(keys::LevelSelected, -1), 1);
    w.step();
    EXPECT_EQ(l.cash->text, "640"); // its start told the cash texts
}

TEST(LevelManager, PlayShowsTheLoadingPictureAndLoadsTheDrivingScene) {
    TestWorld w;
    // The driving scene has to be in the build list before gotoGameplay() can load it.
    w->setBuildList(
        {menus_test::sceneOf("MainMenu", [](engine::World&) {}), menus_test::markerScene("GamePlay")});
    List l(w, true);
    l.list->gotoGameplay();
    // Checked before the next frame, because that frame replaces the scene the panel belongs to.
    EXPECT_TRUE(l.list->loadingPanel->activeSelf());
    w.step();
    EXPECT_EQ(w->activeSceneName(), "GamePlay");
}
