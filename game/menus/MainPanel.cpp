/*
 * Moves the main game's menu between its screens by switching screen objects on and off, and
 * starts the chosen mode. Preferences carry the lasting state: the mode keys, the coin balance,
 * the chosen mode and a one-shot request to open the level list. A completed reward reaches
 * UnlockMode through a listener held while the panel is enabled; UnlockMode writes the mode's key
 * and checkMode then hides the matching lock overlay. Cash takes another path: rewardCash asks for
 * the ad and GiveCash pays the wallet. Screen references that are unset are skipped.
 */
#include "game/menus/MainPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/Preferences.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/ads/AdCalls.h"
#include "game/menus/GameLinks.h"
#include "game/menus/LoadScene.h"
#include "game/state/Keys.h"
#include "game/state/Wallet.h"

namespace game {

using engine::Preferences;

ENGINE_REFLECT(MainPanel) {
    r.field("mainmenu", &MainPanel::mainmenu);
    r.field("carselection", &MainPanel::carselection);
    r.field("modeSelection", &MainPanel::modeSelection);
    r.field("Levelselection", &MainPanel::Levelselection);
    r.field("exit", &MainPanel::exit);
    r.field("Modes", &MainPanel::Modes);
    r.field("cash", &MainPanel::cash);
    r.field("pricetxt", &MainPanel::pricetxt);
    r.field("loading", &MainPanel::loading);
    r.field("setting", &MainPanel::setting);
    r.field("active_car", &MainPanel::active_car);
    r.op("UnlockMode", &MainPanel::UnlockMode);
    r.op("checkMode", &MainPanel::checkMode);
    r.op("OpenModeReardVideo", &MainPanel::OpenModeReardVideo);
    r.op("ModeSel", &MainPanel::ModeSel);
    r.op("GoToLevelSel", &MainPanel::GoToLevelSel);
    r.op("Play_Game", &MainPanel::Play_Game);
    r.op("Back", &MainPanel::Back);
    r.op("back2carSelection", &MainPanel::back2carSelection);
    r.op("Back2Mods", &MainPanel::Back2Mods);
    r.op("Exit", &MainPanel::Exit);
    r.op("No", &MainPanel::No);
    r.op("Yes", &MainPanel::Yes);
    r.op("Rate_Us", &MainPanel::Rate_Us);
    r.op("More_Games", &MainPanel::More_Games);
    r.op("OpenLink", &MainPanel::OpenLink);
    r.op("slect_color", &MainPanel::slect_color);
    r.op("rewardCash", &MainPanel::rewardCash);
    r.op("GiveCash", &MainPanel::GiveCash);
}

namespace {

// Without an ad manager this does nothing, so the callers carry on with their screen changes and
// need no check of their own.
void interstitialAFirst() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->Korva_Tessen();
    }
}

void interstitialBFirst() {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->Tessen_Korva();
    }
}

void rewardVideo(const std::string& reward) {
    if (AdCalls* ads = AdCalls::instance.get()) {
        ads->RewardVideo(reward);
    }
}

} // namespace

// Joins the cash-reward targets for the object's whole life, not just while it is enabled;
// onDestroy has to leave them again.
void MainPanel::awake() {
    RewardTargets<CashReward>::join(*this, *this);
}

void MainPanel::onEnable() {
    // The callback captures this, so the id is kept for onDisable to take exactly this listener
    // off again.
    m_rewardListener = AdCalls::OnRewardCompleted.add([this](std::string reward) { UnlockMode(reward); });
}

void MainPanel::onDisable() {
    AdCalls::OnRewardCompleted.remove(m_rewardListener);
    m_rewardListener = 0;
}

void MainPanel::onDestroy() {
    RewardTargets<CashReward>::leave(*this);
}

void MainPanel::start() {
    // Writes the balance back to itself so that the key exists from the first run on: a missing
    // key becomes 0, while 500 stays 500.
    Preferences::setInt(keys::GoldAmount, Preferences::getInt(keys::GoldAmount, 0));
    // A 1 is a request to open the level list at once. GoToLevelSel resets it to 0, so it counts
    // for one start.
    if (Preferences::getInt(keys::gotolevel, 0) == 1) {
        GoToLevelSel();
    }
    // Has to come before checkMode, which reads this key to decide whether overlay 2 is hidden.
    Preferences::setInt(keys::stuntmode, 1);
    checkMode();
}

void MainPanel::update() {
    if (pricetxt) {
        pricetxt->text = std::to_string(cash);
    }
}

void MainPanel::UnlockMode(const std::string& rewardtype) {
    engine::log().info("type {}", rewardtype);
    if (rewardtype == "police") {
        Preferences::setInt(keys::policemode, 1);
    } else if (rewardtype == "bomb") {
        Preferences::setInt(keys::bombmode, 1);
    } else if (rewardtype == "stunt") {
        Preferences::setInt(keys::stuntmode, 1);
    } else {
        // Other rewards, such as the "cash" that rewardCash asks for, change no mode key, so the
        // overlays need no new check.
        return;
    }
    checkMode();
}

void MainPanel::checkMode() {
    // Overlays are only ever hidden here, not shown again: a key other than 1 leaves its overlay
    // as it was. A list that is too short or an entry that is unset is logged instead of being
    // dereferenced.
    auto hideIfOpen = [this](size_t overlay, const char* key) {
        if (Preferences::getInt(key, 0) != 1) {
            return;
        }
        if (overlay < Modes.size() && Modes[overlay]) {
            Modes[overlay]->setActive(false);
        } else {
            engine::log().warn("mode panel: no lock overlay {} to hide", overlay);
        }
    };
    // The numbers follow the layout of Modes, not the order of these calls: bomb is 1 and stunt is
    // 2.
    hideIfOpen(0, keys::policemode);
    hideIfOpen(2, keys::stuntmode);
    hideIfOpen(1, keys::bombmode);
}

void MainPanel::OpenModeReardVideo(const std::string& mode) {
    rewardVideo(mode);
}

void MainPanel::ModeSel(int num) {
    Preferences::setInt(keys::mode, num);
    // Mode 4 is stored like the others but returns before the scene load, so the player stays in
    // this scene.
    if (num == 4) {
        engine::VehicleSettings::setHandlingPreset(engine::VehicleSettings::kFun);
        interstitialAFirst();
        return;
    }
    // Names the scene that the loading screen is to go on to, so it is set before that screen is
    // requested.
    LoadScene::SceneName = "Gameplay";
    world().loadScene("LoadingScene");
    engine::VehicleSettings::setHandlingPreset(engine::VehicleSettings::kSimulation);
}

void MainPanel::setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

void MainPanel::GoToLevelSel() {
    setShown(Levelselection, true);
    setShown(mainmenu, false);
    Preferences::setInt(keys::gotolevel, 0);
}

void MainPanel::Play_Game() {
    setShown(carselection, true);
    setShown(mainmenu, false);
    interstitialBFirst();
}

void MainPanel::Back() {
    setShown(mainmenu, true);
    setShown(carselection, false);
}

void MainPanel::back2carSelection() {
    setShown(modeSelection, false);
    setShown(carselection, false);
}

void MainPanel::Back2Mods() {
    setShown(Levelselection, false);
    setShown(modeSelection, true);
}

void MainPanel::Exit() {
    setShown(exit, true);
    setShown(mainmenu, false);
    interstitialBFirst();
}

void MainPanel::No() {
    setShown(exit, false);
    setShown(mainmenu, true);
}

void MainPanel::Yes() {
    engine::DeviceServices::current().quit();
}

void MainPanel::Rate_Us() {
    GameLinks::open(GameLinks::storePage());
}

void MainPanel::More_Games() {
    GameLinks::open(GameLinks::kDeveloperPage);
}

void MainPanel::OpenLink(const std::string& link) {
    GameLinks::open(link);
}

void MainPanel::slect_color() {
    interstitialAFirst();
}

void MainPanel::rewardCash() {
    rewardVideo("cash");
}

// The parameter hides the field of the same name: the amount paid is the one handed in, not the
// panel's own cash.
void MainPanel::GiveCash(int cash) {
    Wallet::pay(keys::GoldAmount, cash);
}

} // namespace game
