#pragma once
// The pause of the template driving scene: the pause panel stops game time and the car's sounds,
// and leads on to resume, restart or the template's main menu (a test drive gives its car back
// first).
#include "engine/core/Component.h"

#include <string>

namespace game {

class TestDriveClock;

class VtPauseMenu : public engine::Component {
    ENGINE_COMPONENT(VtPauseMenu, engine::Component)

    engine::Ref<engine::GameObject> pausePanel; ///< shown while paused
    engine::Ref<engine::GameObject> drivingUi;  ///< the driving screen, hidden while paused
    engine::Ref<engine::GameObject> carSounds;  ///< the driven car's "All Audio Sources"
    engine::Ref<TestDriveClock> testDrive;      ///< set in a test drive
    std::string gameScene = "VT_Gameplay";      ///< what RESTART reloads
    std::string menuScene = "VT_MainMenu";      ///< where MENU leads

    /// Shows the panel and freezes game time (time scale 0); a second press keeps the first's state.
    void Pause();
    /// Hides the panel and gives back the time scale and sounds the pause found.
    void ResumeGame();
    /// Plays this scene again from its start, through the loading screen, with the same car.
    void Restart();
    /// Leaves for the main menu through the loading screen (a test drive's car goes back first).
    void Menu();

    bool paused() const { return m_paused; }

private:
    void leaveFor(const std::string& scene);
    bool m_paused = false;
    float m_scaleBeforePause = 1.0f;
    bool m_soundsBeforePause = false;
};

} // namespace game
