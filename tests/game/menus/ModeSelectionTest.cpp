/*
 * Checks that choosing a mode moves the highlight between the mode buttons and passes the choice
 * on to the level selection. The two sides count differently: mode3 gives index 2 in ModeSelection
 * but mode 3 in VT_LevelSelection. The first step puts the choice back to index 0; after that the
 * mode calls take effect at once, without a step.
 */
#include "game/menus/ModeSelection.h"
#include "engine/core/Log.h"
#include "game/menus/VT_LevelSelection.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using engine::Ref;
using game::ModeSelection;
using testing_support::TestWorld;

namespace {

/// Three mode buttons (child 1 is the highlight), optionally beside the level selection.
struct Chooser {
    Ref<ModeSelection> modes;
    // Stays empty when built with withScreen false, so those tests must not read it.
    Ref<game::VT_LevelSelection> screen;

    Chooser(TestWorld& w, bool withScreen = true) {
        w.build([&] {
            if (withScreen) {
                screen = w.make("Screen")->addComponent<game::VT_LevelSelection>();
            }
            GameObject* panel = w.make("ModePanel");
            modes = panel->addComponent<ModeSelection>();
            for (const char* name : {"Stunt", "Drift", "Endless"}) {
                GameObject* button = w.make(name, panel);
                // Face has to be made first, so that Highlight becomes child 1, the one
                // highlights() reads.
                w.make("Face", button);
                w.make("Highlight", button);
                modes->mode.emplace_back(button);
            }
        });
    }
    std::string highlights() const {
        std::string s;
        for (const auto& m : modes->mode) {
            s += m->child(1)->activeSelf() ? '1' : '0';
        }
        return s;
    }
};

} // namespace

TEST(ModeSelection, StartsOnStuntLevelsAndMovesTheHighlightWithTheChoice) {
    TestWorld w;
    Chooser c(w);
    // Every highlight shown as the scene left them: the first button's is the one kept.
    c.modes->currentmode = 2;
    w.step();
    EXPECT_EQ(ModeSelection::instance.get(), c.modes.get());
    EXPECT_EQ(c.modes->currentmode, 0);
    EXPECT_EQ(c.screen->currentmode, 1);
    // Index 2 was the old choice and goes dark, index 0 is the new one, and index 1 is neither, so
    // it stays lit as built.
    EXPECT_EQ(c.highlights(), "110") << "start hides the highlight of the old choice only";

    struct Case {
        void (ModeSelection::*op)();
        int index;
        int mode;
    };
    // Cleared by hand, as a change of mode darkens only the old choice; left lit, the first case
    // would read "011".
    c.modes->mode[1]->child(1)->setActive(false);
    // The index goes 0, 2, 1, 0, 2, so each call really changes the choice.
    for (auto [op, index, mode] : {Case{&ModeSelection::mode3, 2, 3}, Case{&ModeSelection::mode2, 1, 2},
                                   Case{&ModeSelection::mode1, 0, 1}, Case{&ModeSelection::mode3, 2, 3}}) {
        SCOPED_TRACE(mode);
        (c.modes.get()->*op)();
        EXPECT_EQ(c.modes->currentmode, index);
        EXPECT_EQ(c.screen->currentmode, mode);
        std::string expect = "000";
        expect[index] = '1';
        EXPECT_EQ(c.highlights(), expect);
    }
}

TEST(ModeSelection, WithoutTheLevelSelectionItStillHighlightsAndSaysSo) {
    TestWorld w;
    Chooser c(w, false);
    for (const auto& m : c.modes->mode) {
        m->child(1)->setActive(false);
    }
    w.step();
    c.modes->mode2();
    EXPECT_EQ(c.modes->currentmode, 1);
    EXPECT_EQ(c.highlights(), "010");
    EXPECT_TRUE(engine::logContains("no level selection in the scene to take mode 2"));
}

TEST(ModeSelection, MissingButtonsAreSkipped) {
    TestWorld w;
    Chooser c(w);
    // Only index 0 is left, so mode3 has no button to light at index 2. The mode must still reach
    // the level selection, and the old highlight must still go dark.
    c.modes->mode.resize(1);
    w.step();
    c.modes->mode3();
    EXPECT_EQ(c.screen->currentmode, 3);
    EXPECT_FALSE(c.modes->mode[0]->child(1)->activeSelf());
}
