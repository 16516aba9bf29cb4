// The template level selection as built: a level button for every stunt level file, a list layout
// that keeps growing lists on screen and clear of the ad banner, and the test-drive card.
#include "scenes/VtLevelSelectionScene.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/LoadScene.h"
#include "game/menus/VT_LevelSelection.h"
#include "game/state/Keys.h"
#include "scenes/MenuStyle.h"
#include "scenes/TemplateLevels.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::GameSession;
namespace keys = game::keys;

namespace {

constexpr const char* kModes = "LevelSelectCanvas/ModeSelection";

// Edges that only touch do not count, since the comparisons are strict: a button ending at x = 10
// and one starting at x = 10 do not overlap, so buttons laid side by side without a gap still
// pass.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// Within `outer`, give or take a hundredth of a pixel of rounding.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
           inner.y + inner.h <= outer.y + outer.h + e;
}

} // namespace

// Checks the buttons under the panel and the screen's own LevelButtons against the same count of
// level files.
TEST(VtLevelSelectionScene, TheLevelListHoldsOneNumberedButtonPerStuntLevel) {
    GameSession g;
    ASSERT_TRUE(g.play("load VT_LevelSelection\nframes 1"));
    const size_t count = static_cast<size_t>(scenes::vtplay::templateStuntLevelCount());
    // With no levels the size checks and the loop below would pass on an empty list and prove
    // nothing.
    ASSERT_GT(count, 0u);
    engine::GameObject* list = g.world().findByPath("LevelSelectCanvas/LevelSelection/LevelsPanel");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getComponentsInChildren<engine::Button>(true).size(), count);
    game::VT_LevelSelection* screen = game::VT_LevelSelection::instance.get();
    ASSERT_NE(screen, nullptr);
    // An ASSERT, because the loop indexes LevelButtons up to count.
    ASSERT_EQ(screen->LevelButtons.size(), count) << "the hidden list was cached whole";
    for (size_t k = 0; k < count; ++k) {
        EXPECT_EQ(screen->LevelButtons[k]->gameObject().name(), std::to_string(k + 1));
    }
}

TEST(VtLevelSelectionScene, TheLevelListFitsItsAreaHoweverManyLevelsThereAre) {
    const engine::Rect area = scenes::kLevelListArea;
    ASSERT_LE(area.y + area.h, scenes::style::kAdBannerTop) << "the list ends above the banner";
    struct Case {
        int count;
        float smallest; // a thumb still hits it
    };
    // Only the first entry names Case; the element type is deduced from it and the other pairs
    // convert to it. The smallest allowed side drops as lists grow: 24 buttons must still be 120
    // wide, 25 may shrink to 90 and 100 to 48.
    for (auto [count, smallest] : {Case{1, 120}, {8, 120}, {24, 120}, {25, 90}, {48, 75}, {100, 48}}) {
        SCOPED_TRACE(count);
        // Starting below zero lets a first button at y = 0 pass the reading-order check.
        float previousX = -1.0f;
        float previousY = -1.0f;
        for (int k = 0; k < count; ++k) {
            const engine::Rect r = scenes::levelButtonRect(k, count);
            EXPECT_TRUE(inside(r, area)) << k;
            EXPECT_GE(r.w, smallest) << k;
            EXPECT_EQ(r.w, r.h) << k;
            // Reading order: left to right, then the next row down.
            EXPECT_TRUE(r.y > previousY || (r.y == previousY && r.x > previousX)) << k;
            previousX = r.x;
            previousY = r.y;
            // Reading order alone would let neighbours overlap in part, so each button is also
            // compared with those before it. That takes each pair once, 4950 of them at 100
            // levels.
            for (int j = 0; j < k; ++j) {
                EXPECT_FALSE(overlaps(r, scenes::levelButtonRect(j, count))) << k << " and " << j;
            }
        }
    }
}

TEST(VtLevelSelectionScene, TheTestDriveCardDrivesThePlayersOwnCarInModeFour) {
    for (int car : {0, 6}) {
        SCOPED_TRACE(car);
        GameSession g;
        // precar starts at 9, which is neither of the cars tried, so reading back 0 or 6 shows
        // that the tap stored it.
        ASSERT_TRUE(g.play("pref set int UnlockMode4 2\npref set int carnum " + std::to_string(car) +
                           "\npref set int precar 9\nload VT_LevelSelection\nframes 1"));
        game::LoadScene::SceneName = "VT_MainMenu"; // where the last screen was headed
        ASSERT_TRUE(g.play(std::string("expect hidden ") + kModes + "/TestDriveLock\nclick " + kModes +
                           "/TestDrive\nframes 1"));
        EXPECT_EQ(engine::Preferences::getInt(keys::precar), car) << "the car handed back after the drive";
        EXPECT_EQ(engine::Preferences::getInt(keys::carnum), car) << "the car driven";
        EXPECT_EQ(engine::Preferences::getInt(keys::modes), 4);
        EXPECT_EQ(game::LoadScene::SceneName, "VT_Gameplay");
        EXPECT_TRUE(g.play(std::string("expect hidden ") + kModes +
                           "\nexpect shown LevelSelectCanvas/LoadingScreen"));
    }
}

TEST(VtLevelSelectionScene, ALockedTestDriveCardCannotBeTapped) {
    GameSession g;
    // UnlockMode4 stays unset here, unlike the drive test above, which sets it to 2 and expects
    // the lock hidden.
    ASSERT_TRUE(g.play("pref set int carnum 3\nload VT_LevelSelection\nframes 1"));
    engine::GameObject* card = g.world().findByPath(std::string(kModes) + "/TestDrive");
    ASSERT_NE(card, nullptr);
    engine::UiSystem* ui = engine::UiSystem::current(g.world());
    ASSERT_NE(ui, nullptr);
    const engine::Rect r = card->getComponent<engine::Button>()->rect();
    // Below the title, where the lock lies.
    const engine::Control* hit = ui->controlAt({r.x + r.w * 0.5f, r.y + r.h * 0.7f});
    // Finding no control or a different one both pass; the check fails only if the card itself
    // answers at that point.
    EXPECT_TRUE(hit == nullptr || &hit->gameObject() != card);
    // The script never sets precar, so finding the key would mean the screen had written it.
    EXPECT_FALSE(engine::Preferences::hasKey(keys::precar));
    EXPECT_TRUE(
        g.play(std::string("expect shown ") + kModes + "\nexpect shown " + kModes + "/TestDriveLock"));
}
