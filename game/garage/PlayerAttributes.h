#pragma once
// The records of the template showroom screens (VT_PlayerSelection, playerSelection11): one car of
// the list, the screen's widgets, and a switch between screens that a button raises.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {

/// One car of the showroom list. `playerID` names the ownership key ("UnlockedPlayer" + id) and
/// need not equal the list position.
struct PlayerAttributes {
    ENGINE_RECORD(PlayerAttributes)
    int playerID = 0;
    engine::Ref<engine::GameObject> PlayerObject; ///< the car model shown
    int Speed = 0;                                ///< bar value, percent
    int Health = 0;                               ///< bar value, percent: the handling bar
    int Acceleration = 0;                         ///< bar value, percent
    bool Locked = false;                          ///< not owned; refreshed from the store except car 0
    bool UnlockThroughGems = false;
    bool UnlockThroughWatchVideo = false;
    bool UnlockThroughCoins = false;
    int CoinsPrice = 0; ///< in cash or in gems
};

/// The widgets of a showroom screen.
struct Selection_Elements {
    ENGINE_RECORD(Selection_Elements)
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::Image> Speed_Bar, Handling_Bar, Acceleration_Bar;
    engine::Ref<engine::GameObject> PlayBtn, BuyButton, buywithGems, buywithWatchVideo;
    engine::Ref<engine::GameObject> NextBtn, PrevBtn;
    engine::Ref<engine::Text> playerPrice;
    engine::Ref<engine::GameObject> priceObject, customizedButton;
};

/// What a screen-changing button does inside one scene: panels to show, then panels to hide.
struct ScreenSwitch {
    ENGINE_RECORD(ScreenSwitch)
    std::vector<engine::Ref<engine::GameObject>> show;
    std::vector<engine::Ref<engine::GameObject>> hide;

    /// Shows `show`, then hides `hide`; unset entries are skipped.
    void raise() const;
};

} // namespace game
