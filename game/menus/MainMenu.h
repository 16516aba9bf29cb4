#pragma once
// The level-list game's menu: its four screens in one scene (main, car selection, mode selection,
// level selection), the exit and settings panels with the quality and steering buttons, the
// cross-promotion panel and the way into the endless drive.
#include "engine/core/Component.h"

#include <string>

namespace game {

class MainMenu : public engine::Component {
    ENGINE_COMPONENT(MainMenu, engine::Component)

    /// The screens, by the numbers the screen operations take.
    enum class screen : int { mainmenu = 0, carselection = 1, modeSelection = 2, LevelSelection = 3 };

    /// "Cash" the add-cash switch sets at every start.
    static constexpr int kAddedCash = 5000;
    /// Scaled seconds from the start to the promotion panel, and from the panel to its close button.
    static constexpr float kPromotionDelay = 5.0f;
    static constexpr float kCrossDelay = 5.0f;
    /// The scene of the endless drive.
    static constexpr const char* kEndlessScene = "EndlessMode";

    engine::Ref<engine::GameObject> exitPanel, settingPanel;
    engine::Ref<engine::GameObject> mainMenu, carSelection, modeSelection, LevelSelection;
    bool addCash = false; ///< "Cash" = kAddedCash at every start
    engine::Ref<engine::GameObject> promotionPanel;
    engine::Ref<engine::GameObject> crossButton; ///< the promotion panel's close button
    engine::Ref<engine::GameObject> loadingPanelInGame;
    engine::Ref<engine::GameObject> controlBtnSelect, controlBtnUnselect;
    engine::Ref<engine::GameObject> stearingBtnSelect, stearingBtnUnselect;
    engine::Ref<engine::GameObject> lowSelect, lowUnselect, mediumSelect, mediumUnselect, highSelect,
        highUnselect;

    /// Time scale 1; the add-cash switch; the cash texts; the promotion panel later; the first
    /// launch's quality (high) and steering (touch buttons).
    void start() override;
    /// A promotion panel that came up while the menu was hidden (its close button's wait stops
    /// with the menu) gets that wait again, so the panel never stays without its way out.
    void onEnable() override;
    /// The back key toggles the exit panel.
    void update() override;

    /// "Exit" shows the exit panel, "Setting" the settings panel; other names do nothing.
    void panelOpen(const std::string& panelName);
    /// 2 hides the exit panel, 1 quits; other values do nothing.
    void exit(int num);
    /// Quits. (Registered operations are found by name alone, so "exit" is the one with a number.)
    void exit();
    /// Hides the four screens.
    void allScreenOff();
    /// 0, 1, 2: that screen alone; 3: the level selection alone, with "Mode" = 1; others nothing.
    void goToNextBackScreen(int screenNum);
    /// Has no effect (kept for the scene's bindings).
    void SelectScreen(int screen);
    /// The loading picture, "Mode" = 2, and the endless drive's scene.
    void EndlessMode();
    /// Loads the scene named `address`.
    void linkOpen(const std::string& address);
    /// Quality levels 1, 3 and 5 ("Graphics" 1, 2, 3) with their selected looks.
    void LowGraphics();
    void MediumGraphics();
    void HighGraphics();
    /// Touch-button steering ("Stearing" 0) and the steering wheel ("Stearing" 1); both mark
    /// "BtnControll" = 1.
    void buttonActive();
    void steeringActive();
    /// Shows the promotion panel; its close button follows kCrossDelay later.
    void promotionPanelActive();
    /// The routine that shows the close button.
    engine::Routine crossActive();

private:
    void quality(int level, int stored, bool low, bool medium, bool high);
};

} // namespace game
