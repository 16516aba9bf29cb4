#pragma once
// The main game's menu panel: moves between its screens, keeps the pursuit, bomb and stunt modes
// locked until a rewarded ad opens them, and starts the chosen mode.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardTargets.h"

#include <string>
#include <vector>

namespace game {

class MainPanel : public engine::Component, public CashReward {
    ENGINE_COMPONENT(MainPanel, engine::Component)

    engine::Ref<engine::GameObject> mainmenu;       ///< main menu screen
    engine::Ref<engine::GameObject> carselection;   ///< car shop screen
    engine::Ref<engine::GameObject> modeSelection;  ///< mode selection screen
    engine::Ref<engine::GameObject> Levelselection; ///< stunt level list
    engine::Ref<engine::GameObject> exit;           ///< exit confirmation
    /// Lock overlays over the mode buttons: [0] police, [1] bomb, [2] stunt.
    std::vector<engine::Ref<engine::GameObject>> Modes;
    int cash = 1000;                    ///< amount shown in pricetxt (and paid by the cash ad)
    engine::Ref<engine::Text> pricetxt; ///< shows cash
    engine::Ref<engine::GameObject> loading, setting, active_car; ///< kept for the scene; not used here

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void start() override;
    void update() override;

    /// Reward-completed listener: "police", "bomb" and "stunt" open their mode; anything else is
    /// logged and ignored.
    void UnlockMode(const std::string& rewardtype);
    /// Hides the lock overlay of every mode whose key is 1.
    void checkMode();
    /// A rewarded ad for `mode` ("police", "bomb" or "stunt").
    void OpenModeReardVideo(const std::string& mode);
    /// Stores "mode" = num; 4 stays here (fun handling, an interstitial), 1 to 3 go to "Gameplay"
    /// through the loading screen (simulation handling).
    void ModeSel(int num);
    void GoToLevelSel();
    void Play_Game();
    void Back();
    void back2carSelection();
    void Back2Mods();
    void Exit();
    void No();
    void Yes();
    void Rate_Us();
    void More_Games();
    void OpenLink(const std::string& link);
    void slect_color();
    void rewardCash();
    /// Pays `cash` into "GoldAmount" through Wallet (a full wallet stays full; a negative gift is refused).
    void GiveCash(int cash) override;
    /// What a watched "cash" ad pays: `cash`.
    int rewardCashAmount() const override { return cash; }

private:
    void setShown(const engine::Ref<engine::GameObject>& object, bool shown);
    int m_rewardListener = 0;
};

} // namespace game
