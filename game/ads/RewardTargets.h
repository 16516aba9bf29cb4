#pragma once
// The screens a watched rewarded ad pays into, as the reward dispatch sees them: one small role per
// step it calls, and a registry of the live instance of each role. The screens themselves come with
// their own parts of the game; each joins the registry for the roles it plays when it is created
//
//   class levelfailed : public engine::Component, public FailedScreenReward { ...
//       void awake() override { RewardTargets<FailedScreenReward>::join(*this, *this); }
//
// and the dispatch finds it with RewardTargets<FailedScreenReward>::live(). The roles are kept in one
// header because together they are the dispatch's contract with the screens.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

/// The live instance of one role: the last component that joined, until it is destroyed. Main
/// thread only. A screen that is destroyed leaves by itself (its reference reads null).
template <class Role> class RewardTargets {
public:
    /// Makes `role` (implemented by `owner`, usually the same object) the live instance.
    static void join(Role& role, engine::Component& owner) {
        s_role = &role;
        s_owner = &owner;
    }
    /// Forgets `role` if it is the live instance.
    static void leave(const Role& role) {
        if (s_role == &role) {
            s_role = nullptr;
            s_owner = nullptr;
        }
    }
    /// The live instance, or null when none joined or it was destroyed.
    static Role* live() { return s_owner ? s_role : nullptr; }

private:
    static inline Role* s_role = nullptr;
    static inline engine::Ref<engine::Component> s_owner;
};

/// "respawn", the stunt controller's part (`Custom`): hide `continuebutton`, clear `iscontinue`,
/// set `timetocontinue` to 3.
class RespawnContinueReward {
public:
    virtual ~RespawnContinueReward() = default;
    virtual void rewardRespawnContinue() = 0;
};

/// "respawn", the level triggers' part (`GameTriggers`): set `failtime` to 0 and `respawn` to 3,
/// then call `respawner1()`.
class RespawnTriggerReward {
public:
    virtual ~RespawnTriggerReward() = default;
    virtual void rewardRespawn() = 0;
};

/// "Skip_Level" and "Double_Cash": the failed screen (`levelfailed`).
class FailedScreenReward {
public:
    virtual ~FailedScreenReward() = default;
    /// "stuntLevels" + 1, then the template controller restarts the level.
    virtual void level_skip() = 0;
    /// "coins" + "coinscount" once more; the screen shows twice "coinscount".
    virtual void double_failed() = 0;
};

/// "Double Cash": the complete screen (`levelcomplete`).
class CompleteScreenReward {
public:
    virtual ~CompleteScreenReward() = default;
    /// Hides both double buttons, adds twice the shown reward to "coins", shows the doubled amount.
    virtual void double_cash() = 0;
};

/// "drift_double": the drift result screen (`double_coins`).
class DriftReward {
public:
    virtual ~DriftReward() = default;
    /// "coins" + the shown drift reward, which is then shown doubled.
    virtual void drift_double() = 0;
};

/// "Mode3": the template level selection (`VT_LevelSelection`), called with 3.
class ModeUnlockReward {
public:
    virtual ~ModeUnlockReward() = default;
    virtual void unlockMode(int modeNumber) = 0;
};

/// "test_drive": the garage (`garageset`): starts the timed test drive of the car on show.
class TestDriveReward {
public:
    virtual ~TestDriveReward() = default;
    virtual void testdrive1() = 0;
};

/// "color": the main game's colour picker (`ColorPicker`): unlocks the colour on show.
class ColourUnlockReward {
public:
    virtual ~ColourUnlockReward() = default;
    virtual void rewardCash_unlock_color() = 0;
};

/// "cars": the main game's car shop (`CarSelection`): unlocks the car on show.
class CarUnlockReward {
public:
    virtual ~CarUnlockReward() = default;
    virtual void rewardCash_unlock_color() = 0;
};

/// "buyWithWatchVideo": the live car-selection screen (`playerSelection11` or `VT_PlayerSelection`).
class CarPurchaseReward {
public:
    virtual ~CarPurchaseReward() = default;
    virtual void buyWithWatchVideo() = 0;
};

/// "2xReward": the template level controller (`VT_GameController`).
class DoubleLevelReward {
public:
    virtual ~DoubleLevelReward() = default;
    virtual void doubleTheReward() = 0;
};

/// "doublecash": the result of the scene that asked: `Gamplay` in the main game, the complete screen
/// `levelcomplete` in the template driving scene (its stunt controller's doubled-cash button).
class DoubleCashReward {
public:
    virtual ~DoubleCashReward() = default;
    virtual void rewardDoubleCash() = 0;
};

/// "cash": the main menu's mode panel (`MainPanel`): pays its `cash` amount through GiveCash.
class CashReward {
public:
    virtual ~CashReward() = default;
    /// The panel's `cash` amount.
    virtual int rewardCashAmount() const = 0;
    virtual void GiveCash(int cash) = 0;
};

} // namespace game
