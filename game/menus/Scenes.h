#pragma once
// The template screen set's scenes. Screens that move on hold one of these in a scene field
// (NextScene, PreviousScene) and load the scene named after the member.
#include <string_view>

namespace game {

/// The template's scenes, numbered in their build order.
enum class Scenes {
    VT_Splash = 0,
    VT_MainMenu = 1,
    VT_PlayerSelection = 2,
    VT_LevelSelection = 3,
    VT_Gameplay = 4,
};

/// The scene name `scene` loads: its member name. Empty for a number no member has (a scene field
/// set out of range), which no scene is called, so loading it logs and changes nothing.
constexpr std::string_view sceneName(Scenes scene) {
    switch (scene) {
    case Scenes::VT_Splash:
        return "VT_Splash";
    case Scenes::VT_MainMenu:
        return "VT_MainMenu";
    case Scenes::VT_PlayerSelection:
        return "VT_PlayerSelection";
    case Scenes::VT_LevelSelection:
        return "VT_LevelSelection";
    case Scenes::VT_Gameplay:
        return "VT_Gameplay";
    }
    return {};
}

} // namespace game
