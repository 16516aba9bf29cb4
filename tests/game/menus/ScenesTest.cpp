/*
 * Pins each scene's number and name, so that a reordered or renamed member is noticed, and checks
 * that other numbers give an empty name.
 */
#include "game/menus/Scenes.h"

#include <gtest/gtest.h>

#include <string>

using game::Scenes;

TEST(Scenes, EachMemberLoadsTheSceneItIsNamedAfter) {
    struct Case {
        Scenes scene;
        int value;
        const char* name;
    };
    for (auto [scene, value, name] :
         {Case{Scenes::VT_Splash, 0, "VT_Splash"}, Case{Scenes::VT_MainMenu, 1, "VT_MainMenu"},
          Case{Scenes::VT_PlayerSelection, 2, "VT_PlayerSelection"},
          Case{Scenes::VT_LevelSelection, 3, "VT_LevelSelection"},
          Case{Scenes::VT_Gameplay, 4, "VT_Gameplay"}}) {
        EXPECT_EQ(static_cast<int>(scene), value);
        EXPECT_EQ(game::sceneName(scene), name);
    }
}

TEST(Scenes, ANumberNoMemberHasNamesNoScene) {
    // Valid numbers run from 0 to 4, so -1 and 5 are the nearest misses.
    for (int value : {-1, 5, 99}) {
        EXPECT_TRUE(game::sceneName(static_cast<Scenes>(value)).empty()) << value;
    }
}
