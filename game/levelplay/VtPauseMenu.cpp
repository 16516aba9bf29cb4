/*
 * Freezes the driving scene by setting the world's time scale to 0 and swaps the driving screen
 * for the panel. The first pause stores the time scale and whether the car sounds were on, and
 * resuming puts back just that state. Restart and menu first tell a test drive what becomes of its
 * car, then take one shared exit that names the target scene and loads the loading screen.
 */
#include "game/levelplay/VtPauseMenu.h"

#include "engine/core/World.h"
#include "game/levelplay/Links.h"
#include "game/levelplay/TestDriveClock.h"
#include "game/menus/LoadScene.h"

namespace game {

ENGINE_REFLECT(VtPauseMenu) {
    r.field("pausePanel", &VtPauseMenu::pausePanel);
    r.field("drivingUi", &VtPauseMenu::drivingUi);
    r.field("carSounds", &VtPauseMenu::carSounds);
    r.field("testDrive", &VtPauseMenu::testDrive);
    r.field("gameScene", &VtPauseMenu::gameScene);
    r.field("menuScene", &VtPauseMenu::menuScene);
    r.op("Pause", &VtPauseMenu::Pause);
    r.op("ResumeGame", &VtPauseMenu::ResumeGame);
    r.op("Restart", &VtPauseMenu::Restart);
    r.op("Menu", &VtPauseMenu::Menu);
}

void VtPauseMenu::Pause() {
    links::setShown(pausePanel, true, *this, "pausePanel");
    links::setShown(drivingUi, false, *this, "drivingUi");
    // A second pause would store the time scale as 0, and resuming would then leave the game
    // frozen.
    if (m_paused) {
        return;
    }
    m_paused = true;
    m_scaleBeforePause = world().timeScale();
    world().setTimeScale(0.0f);
    m_soundsBeforePause = carSounds && carSounds->activeSelf();
    if (m_soundsBeforePause) {
        carSounds->setActive(false);
    }
}

void VtPauseMenu::ResumeGame() {
    if (m_paused) {
        m_paused = false;
        world().setTimeScale(m_scaleBeforePause);
        // Sounds that were already off before the pause stay off.
        if (carSounds && m_soundsBeforePause) {
            carSounds->setActive(true);
        }
    }
    links::setShown(pausePanel, false, *this, "pausePanel");
    links::setShown(drivingUi, true, *this, "drivingUi");
}

void VtPauseMenu::Restart() {
    if (testDrive) {
        testDrive->keepCarForRestart();
    }
    leaveFor(gameScene);
}

void VtPauseMenu::Menu() {
    if (testDrive) {
        testDrive->giveBack();
    }
    leaveFor(menuScene);
}

void VtPauseMenu::leaveFor(const std::string& scene) {
    // The next scene never starts frozen.
    m_paused = false;
    world().setTimeScale(1.0f);
    LoadScene::SceneName = scene;
    world().loadScene("LoadingScene");
}

} // namespace game
