#pragma once
// The level-list game's level list: locks open up to "unlockedLevel", the chosen level is
// highlighted and stored in "LevelSelected", and play loads "GamePlay".
#include "engine/core/Component.h"

#include <vector>

namespace game {

class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager, engine::Component)

    /// The driving scene of the level list.
    static constexpr const char* kGameplayScene = "GamePlay";

    std::vector<engine::Ref<engine::GameObject>> levels;     ///< the level objects (not used here)
    std::vector<engine::Ref<engine::GameObject>> lockImages; ///< lock pictures, level 0 first
    std::vector<engine::Ref<engine::GameObject>> selected;   ///< highlights, one per level
    engine::Ref<engine::GameObject> loadingPanel;

    /// Hides every highlight, selects the highest open level and opens the locks up to it.
    void onEnable() override;
    /// The scene's cash texts are brought up to date.
    void start() override;

    /// Ignored above "unlockedLevel"; otherwise stores "LevelSelected" = LevelNumber and moves the
    /// highlight there.
    void selectLevel(int LevelNumber);
    /// Hides the lock of every level up to "unlockedLevel".
    void levelCheck();
    /// The loading picture, then the driving scene.
    void gotoGameplay();
};

} // namespace game
