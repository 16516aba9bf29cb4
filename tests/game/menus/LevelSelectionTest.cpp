/*
 * Checks the stunt level list: which buttons it opens from stored progress, what choosing a level
 * stores, and where Back leads. LevelList builds a list that is locked throughout, and one frame
 * then lets the component open the levels that have been reached. Progress therefore has to be in
 * Preferences before that frame.
 */
#include "game/menus/LevelSelection.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "game/menus/MenuTestSupport.h"
#include "game/state/Keys.h"

#include <gtest/gtest.h>

using engine::Preferences;
using engine::Ref;
using menus_test::markerScene;
using testing_support::TestWorld;

namespace keys = game::keys;

namespace {

/// A list of `count` level buttons, locked as a scene lays them out (not interactable, lock shown).
struct LevelList {
    Ref<game::LevelSelection> list;
    Ref<engine::GameObject> ui;
    std::vector<Ref<engine::Button>> buttons;
    std::vector<Ref<engine::GameObject>> locks;

    // A negative lockCount gives each level its own lock. Otherwise only the first lockCount
    // levels get one, which makes the lock list shorter than the level list.
    LevelList(TestWorld& w, int count, int lockCount = -1) {
        w.build([&] {
            ui = w.make("Levels");
            list = ui->addComponent<game::LevelSelection>();
            list->UI = ui.get();
            for (int k = 0; k < count; ++k) {
                auto* level = w.make(std::to_string(k + 1), ui.get());
                auto* button = level->addComponent<engine::Button>();
                button->interactable = false;
                buttons.emplace_back(button);
                list->levels.emplace_back(level);
                if (lockCount < 0 || k < lockCount) {
                    auto* lock = w.make("Lock", level);
                    locks.emplace_back(lock);
                    list->Lock_Images.emplace_back(lock);
                }
            }
        });
    }
    int open() const {
        int n = 0;
        for (const auto& b : buttons) {
            n += b->interactable ? 1 : 0;
        }
        return n;
    }
};

} // namespace

// The number of open levels is the stored index plus one, limited by both lists. A stored 5 opens
// 6, a stored 40 stops at the 22 buttons there are, and a stored 5 with only 3 locks opens 3. A
// missing key counts as 0 and opens the first level.
TEST(LevelSelection, OpensTheLevelsUpToTheHighestUnlockedOne) {
    struct Case {
        int unlocked; // -1: key missing
        int lists;    // buttons (and locks)
        int locks;    // -1: as many as buttons
        int expectOpen;
    };
    for (auto [unlocked, lists, lockCount, expectOpen] :
         {Case{-1, 22, -1, 1}, Case{0, 22, -1, 1}, Case{5, 22, -1, 6}, Case{21, 22, -1, 22},
          Case{40, 22, -1, 22}, Case{5, 22, 3, 3}}) {
        SCOPED_TRACE("unlocked " + std::to_string(unlocked) + ", locks " + std::to_string(lockCount));
        TestWorld w;
        if (unlocked >= 0) {
            Preferences::setInt(keys::unlockedStuntLevel, unlocked);
        }
        LevelList levels(w, lists, lockCount);
        w.step();
        EXPECT_EQ(levels.open(), expectOpen);
        // Counts the hidden locks separately, since a button could be opened while its lock stays
        // on show.
        int hiddenLocks = 0;
        for (const auto& lock : levels.locks) {
            hiddenLocks += lock->activeSelf() ? 0 : 1;
        }
        EXPECT_EQ(hiddenLocks, expectOpen);
        // The open ones are the first ones.
        for (int k = 0; k < lists; ++k) {
            EXPECT_EQ(levels.buttons[size_t(k)]->interactable, k < expectOpen) << "level " << k;
        }
    }
}

TEST(LevelSelection, AnOpenLevelIsStoredAndALockedOrMissingOneIsNot) {
    TestWorld w;
    Preferences::setInt(keys::unlockedStuntLevel, 3);
    // A stored choice of 1 differs from each level requested below, so an unwanted write would be
    // noticed.
    Preferences::setInt(keys::stuntLevels, 1);
    LevelList levels(w, 22);
    w.step();

    // With 3 as the highest unlocked index, level 4 is the first locked one. The request still
    // ends up in lvlno, but it is not stored and the list stays visible.
    levels.list->OpenLevel(4);
    EXPECT_EQ(levels.list->lvlno, 4);
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 1);
    EXPECT_TRUE(levels.ui->activeSelf());

    // A level outside the list is also reported in the log, and the stored choice stays as it was.
    levels.list->OpenLevel(-1);
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 1);
    EXPECT_TRUE(levels.ui->activeSelf());
    EXPECT_TRUE(engine::logContains("level -1 does not exist"));

    // Level 3 is the last open one: it is stored, and the list hides itself.
    levels.list->OpenLevel(3);
    EXPECT_EQ(Preferences::getInt(keys::stuntLevels), 3);
    EXPECT_FALSE(levels.ui->activeSelf());
}

TEST(LevelSelection, BackGoesToBuildIndexZero) {
    TestWorld w;
    w->setBuildList({markerScene("Start"), markerScene("Menu")});
    // Starts from index 1, so that arriving at "Start" proves that a scene change took place.
    menus_test::open(w, 1);
    LevelList levels(w, 3);
    w.step();
    levels.list->Back();
    w.step();
    EXPECT_EQ(w->activeSceneName(), "Start");
}
