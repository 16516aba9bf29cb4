// Every screen of the game as it is built: its buttons carry their styled labels however the screen
// is shown.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/LoadScene.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::GameSession;

namespace {

/// One button of a screen and the label size the screen gave it.
struct StyledButton {
    const char* path;
    int fontSize;
};

/// Each scene with one button per screen (the hidden screens included: they are styled when built).
struct SceneButtons {
    const char* setUp; ///< driver lines that open the scene
    std::vector<StyledButton> buttons;
};

const std::vector<SceneButtons>& everyScreen() {
    static const std::vector<SceneButtons> scenes = {
        {"scene VT_Splash", {{"SplashCanvas/Privacy/Card/Accept", 32}}},
        {"load LoadingScene", {{"LoadingCanvas/Continue", 26}}},
        {"load MainMenu\nuntil scene MainMenu within 5",
         {
             {"MenuCanvas/MainMenu/Play", 60},
             {"MenuCanvas/CarSelection/Shop/Back", 26},
             {"MenuCanvas/CarSelection/Shop/SelectGroup/Select", 40},
             {"MenuCanvas/CarSelection/Paint/Back", 26},
             {"MenuCanvas/CarSelection/Paint/NextGroup/Next", 40},
             {"MenuCanvas/CarSelection/Paint/BuyGroup/WatchAd", 22},
             {"MenuCanvas/ModeSelection/Back", 26},
             {"MenuCanvas/LevelSelection/Home", 26},
             {"MenuCanvas/Settings/Card/Close", 30},
             {"MenuCanvas/Exit/Card/No", 32},
             {"MenuCanvas/CrossPromotion/Card/Close", 30},
         }},
        {"pref set int mode 1\nload Gameplay\nframes 2",
         {
             {"GameplayHUD/DrivingUI/Pause", 34},
             {"GameplayPanels/Pause/Card/Resume", 32},
             {"GameplayPanels/LevelComplete/Card/Next", 30},
             {"GameplayPanels/LevelFailed/Card/Restart", 30},
             {"GameplayPanels/TooSlow/Card/Ok", 26},
         }},
    };
    return scenes;
}

} // namespace

TEST(ScreenLayout, EveryScreensButtonsCarryTheirStyledLabels) {
    for (const SceneButtons& scene : everyScreen()) {
        SCOPED_TRACE(scene.setUp);
        GameSession g;
        game::LoadScene::SceneName = "MainMenu"; // where the loading screen leads
        ASSERT_TRUE(g.play(scene.setUp));
        for (const StyledButton& b : scene.buttons) {
            SCOPED_TRACE(b.path);
            engine::GameObject* object = g.world().findByPath(b.path);
            ASSERT_NE(object, nullptr);
            auto* button = object->getComponent<engine::Button>();
            ASSERT_NE(button, nullptr);
            // Looked up shown or hidden, whatever the screen is now.
            const engine::Text* label = object->getComponentInChildren<engine::Text>(true);
            if (label == nullptr) {
                ADD_FAILURE() << "no label found";
                continue;
            }
            EXPECT_TRUE(label->bold);
            EXPECT_EQ(label->fontSize, b.fontSize);
        }
    }
}
