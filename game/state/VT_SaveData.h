#pragma once
// The template screens' save data: a process-wide object whose properties read and write stored
// keys afresh on every access, and which announces every change of the two currencies.
#include "game/state/Notification.h"

namespace game {

/// Created on first use and never destroyed. Nothing is cached: every get reads the store, every
/// set writes it. Payments go through Wallet, which stops at the top; callers check affordability
/// before they subtract.
class VT_SaveData {
public:
    /// The single instance.
    static VT_SaveData& Instance();

    /// Raised after every write of Coins / Gems, synchronously, in subscription order.
    static Notification<>& allCashUpdate();
    static Notification<>& allGemsUpdate();

    /// Index of the template level being played; not stored, 0 in every new process.
    int CurrentLevel = 0;

    int Coins() const;        ///< "coins", default 0
    void setCoins(int value); ///< stores, then raises allCashUpdate
    int Gems() const;         ///< "gems", default 0
    void setGems(int value);  ///< stores, then raises allGemsUpdate
    int Level() const;        ///< "Level", default 1
    void setLevel(int value);
    int ModeID() const; ///< "playMode", default 1
    void setModeID(int value);
    int finalPlayer() const; ///< "selectedPlayer", default 0
    void setfinalPlayer(int value);
    float soundVolume() const; ///< "SoundVolume", default 1.0
    /// Stores the volume, reads it back and sets the master audio volume to what was read.
    void setsoundVolume(float value);

    /// Asks for an interstitial between template screens through the installed hook (the ad
    /// manager's, installed with the game's kinds: game::installGameHooks). Without one, nothing.
    void showAd();

    /// Hook that sets the engine's master volume; the game installs it for each world it builds
    /// (scenes::installHooks). Without one, setsoundVolume only stores.
    static void setMasterVolumeHook(std::function<void(float)> hook);
    /// Hook that showAd calls. The ad manager sits above the stored state, so it puts its own in.
    static void setShowAdHook(std::function<void()> hook);

private:
    VT_SaveData() = default;
};

} // namespace game
