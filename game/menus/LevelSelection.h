#pragma once
// The main game's stunt level list: buttons open up to "unlockedStuntLevel"; a chosen level is stored
// for the driving scene.
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// When it starts, for i = 0, 1, ... while i <= "unlockedStuntLevel" and i indexes both lists: hides
/// Lock_Images[i] and enables levels[i]'s button and makes it interactable.
class LevelSelection : public engine::Component {
    ENGINE_COMPONENT(LevelSelection, engine::Component)

    std::vector<engine::Ref<engine::GameObject>> levels;      ///< level buttons, level 0 first
    std::vector<engine::Ref<engine::GameObject>> Lock_Images; ///< lock pictures, same order
    engine::Ref<engine::GameObject> UI;                       ///< the list's panel
    engine::Ref<engine::GameObject> LoadingScreen;            ///< loading picture of the scene
    int lvlno = 0;                                            ///< last requested level
    int i = 0;                                                ///< not used

    void start() override;
    /// Remembers `a` in lvlno; when `a` <= "unlockedStuntLevel" stores "stuntLevels" = `a` and hides
    /// UI; a locked level changes nothing else.
    void OpenLevel(int a);
    /// Loads build index 0 directly.
    void Back();
};

} // namespace game
