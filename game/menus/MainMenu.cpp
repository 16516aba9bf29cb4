/*
 * Runs a menu whose screens are objects of one scene, switched by hiding all of them and showing
 * one. Starting it applies first-launch defaults through the same methods the quality and steering
 * buttons use, so looks, engine settings and stored choices change together. It also sets a timer
 * that brings up the promotion panel, and a routine then reveals that panel's close button. The
 * stored "Mode" number tells the level list (1) from the endless drive (2).
 */
#include "game/menus/MainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"

namespace game {

using engine::Preferences;

namespace {

void setShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) {
        o->setActive(shown);
    }
}

} // namespace

ENGINE_REFLECT(MainMenu) {
    r.field("exitPanel", &MainMenu::exitPanel);
    r.field("settingPanel", &MainMenu::settingPanel);
    r.field("mainMenu", &MainMenu::mainMenu);
    r.field("carSelection", &MainMenu::carSelection);
    r.field("modeSelection", &MainMenu::modeSelection);
    r.field("LevelSelection", &MainMenu::LevelSelection);
    r.field("addCash", &MainMenu::addCash);
    r.field("promotionPanel", &MainMenu::promotionPanel);
    r.field("crossButton", &MainMenu::crossButton);
    r.field("loadingPanelInGame", &MainMenu::loadingPanelInGame);
    r.field("controlBtnSelect", &MainMenu::controlBtnSelect);
    r.field("controlBtnUnselect", &MainMenu::controlBtnUnselect);
    r.field("stearingBtnSelect", &MainMenu::stearingBtnSelect);
    r.field("stearingBtnUnselect", &MainMenu::stearingBtnUnselect);
    r.field("lowSelect", &MainMenu::lowSelect);
    r.field("lowUnselect", &MainMenu::lowUnselect);
    r.field("mediumSelect", &MainMenu::mediumSelect);
    r.field("mediumUnselect", &MainMenu::mediumUnselect);
    r.field("highSelect", &MainMenu::highSelect);
    r.field("highUnselect", &MainMenu::highUnselect);
    r.op("panelOpen", &MainMenu::panelOpen);
    // The cast picks the overload that takes a number; the bare name would be ambiguous, as exit()
    // exists too.
    r.op("exit", static_cast<void (MainMenu::*)(int)>(&MainMenu::exit));
    r.op("allScreenOff", &MainMenu::allScreenOff);
    r.op("goToNextBackScreen", &MainMenu::goToNextBackScreen);
    r.op("SelectScreen", &MainMenu::SelectScreen);
    r.op("EndlessMode", &MainMenu::EndlessMode);
    r.op("linkOpen", &MainMenu::linkOpen);
    r.op("LowGraphics", &MainMenu::LowGraphics);
    r.op("MediumGraphics", &MainMenu::MediumGraphics);
    r.op("HighGraphics", &MainMenu::HighGraphics);
    r.op("buttonActive", &MainMenu::buttonActive);
    r.op("steeringActive", &MainMenu::steeringActive);
    r.op("promotionPanelActive", &MainMenu::promotionPanelActive);
}

void MainMenu::start() {
    // The promotion delays count scaled seconds, so they would stand still if the scale were left
    // at 0.
    engine::Time::setTimeScale(1.0f);
    // Comes before the cash texts are refreshed, so they show the new amount straight away.
    if (addCash) {
        Preferences::setInt(keys::Cash, kAddedCash);
    }
    GamePlayDataManager::updateCashOf(world(), "level-list menu");
    invoke("promotionPanelActive", kPromotionDelay, &MainMenu::promotionPanelActive);
    // The stored choices only mark that a choice exists; the settings of the driving scene apply
    // them there.
    if (!Preferences::hasKey(keys::Graphics)) {
        // Stores "Graphics" = 3 as well, so the key exists from then on and later starts leave the
        // player's quality alone.
        HighGraphics();
    }
    if (!Preferences::hasKey(keys::Stearing)) {
        buttonActive();
        if (!Preferences::hasKey(keys::BtnControll)) {
            buttonActive();
        }
    }
}

void MainMenu::onEnable() {
    // The wait is started again only if the panel is up, its close button exists and is still
    // hidden, and no routine is running. The last test keeps a second wait from running beside the
    // first. The new wait lasts the full kCrossDelay, however much of the old one had passed.
    if (promotionPanel && promotionPanel->activeSelf() && crossButton && !crossButton->activeSelf() &&
        runningRoutines() == 0) {
        startRoutine("crossActive", crossActive());
    }
}

void MainMenu::update() {
    const engine::Input& input = engine::Input::current();
    if (!input.backPressed()) {
        return;
    }
    // The panel's own active flag decides, so closing it with its button and then pressing back
    // opens it again.
    if (exitPanel && exitPanel->activeSelf()) {
        exitPanel->setActive(false);
    } else {
        panelOpen("Exit");
    }
}

void MainMenu::panelOpen(const std::string& panelName) {
    if (panelName == "Exit") {
        setShown(exitPanel, true);
    } else if (panelName == "Setting") {
        setShown(settingPanel, true);
    }
}

void MainMenu::exit(int num) {
    if (num == 2) {
        setShown(exitPanel, false);
    } else if (num == 1) {
        exit();
    }
}

void MainMenu::exit() {
    engine::DeviceServices::current().quit();
}

void MainMenu::allScreenOff() {
    setShown(mainMenu, false);
    setShown(carSelection, false);
    setShown(modeSelection, false);
    setShown(LevelSelection, false);
}

// Each valid case clears the screens itself instead of the switch doing it up front. An unknown
// number such as 7 therefore leaves the current screen showing rather than an empty menu.
void MainMenu::goToNextBackScreen(int screenNum) {
    switch (screenNum) {
    case static_cast<int>(screen::mainmenu):
        allScreenOff();
        setShown(mainMenu, true);
        break;
    case static_cast<int>(screen::carselection):
        allScreenOff();
        setShown(carSelection, true);
        break;
    case static_cast<int>(screen::modeSelection):
        allScreenOff();
        setShown(modeSelection, true);
        break;
    case static_cast<int>(screen::LevelSelection):
        allScreenOff();
        // Only this screen writes "Mode"; moving between the other three keeps the stored value.
        Preferences::setInt(keys::Mode, 1);
        setShown(LevelSelection, true);
        break;
    default:
        break;
    }
}

void MainMenu::SelectScreen(int /*screen*/) {}

void MainMenu::EndlessMode() {
    // Shown before the load is requested, so the picture is already active when the scene change
    // begins.
    setShown(loadingPanelInGame, true);
    Preferences::setInt(keys::Mode, 2);
    world().loadScene(kEndlessScene);
}

void MainMenu::linkOpen(const std::string& address) {
    world().loadScene(address);
}

// Shared by the three quality buttons. Each select/unselect pair gets opposite flags, so one look
// of each pair shows. `level` goes to the engine and `stored` to "Graphics", and the two scales
// differ: MediumGraphics sets engine level 3 but stores 2, showing mediumSelect, lowUnselect and
// highUnselect. Code that reads "Graphics" must not use it as an engine level.
void MainMenu::quality(int level, int stored, bool low, bool medium, bool high) {
    setShown(lowSelect, low);
    setShown(lowUnselect, !low);
    setShown(mediumSelect, medium);
    setShown(mediumUnselect, !medium);
    setShown(highSelect, high);
    setShown(highUnselect, !high);
    engine::QualitySettings::setQualityLevel(level, true);
    Preferences::setInt(keys::Graphics, stored);
}

void MainMenu::LowGraphics() {
    quality(1, 1, true, false, false);
}

void MainMenu::MediumGraphics() {
    quality(3, 2, false, true, false);
}

void MainMenu::HighGraphics() {
    quality(5, 3, false, false, true);
}

// Mirror image of steeringActive: the same four looks are set the other way round, so whichever
// ran last leaves one choice marked. Writing "Stearing" here also ends the first-launch default in
// start().
void MainMenu::buttonActive() {
    setShown(controlBtnSelect, true);
    setShown(stearingBtnUnselect, true);
    setShown(controlBtnUnselect, false);
    setShown(stearingBtnSelect, false);
    engine::VehicleSettings::setMobileControlMode(engine::VehicleSettings::kTouchButtons);
    Preferences::setInt(keys::Stearing, 0);
    Preferences::setInt(keys::BtnControll, 1);
}

void MainMenu::steeringActive() {
    setShown(stearingBtnSelect, true);
    setShown(controlBtnUnselect, true);
    setShown(stearingBtnUnselect, false);
    setShown(controlBtnSelect, false);
    engine::VehicleSettings::setMobileControlMode(engine::VehicleSettings::kSteeringWheel);
    Preferences::setInt(keys::Stearing, 1);
    Preferences::setInt(keys::BtnControll, 1);
}

// Reached from the timer set in start() and also registered as an operation. The close button is
// not hidden here, so the scene has to supply it hidden for the delay to be seen.
void MainMenu::promotionPanelActive() {
    setShown(promotionPanel, true);
    startRoutine("crossActive", crossActive());
}

engine::Routine MainMenu::crossActive() {
    // The routine gives up control here and the menu keeps running. If the wait is cut short by
    // the menu being hidden, the line below is not reached and onEnable() starts over.
    co_await engine::wait_seconds(kCrossDelay);
    setShown(crossButton, true);
}

} // namespace game
