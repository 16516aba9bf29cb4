#pragma once
// The level-list screens' cash notifier.
#include "game/state/Notification.h"

namespace game {

/// Process-wide notifier: onPurchaseCar carries one int; `cash` is never set by any screen, so it
/// stays 0. The level-list menu, car shop and level list call updateCash when they start, and the
/// car shop again after a purchase.
class GamePlayDataManager {
public:
    static Notification<int>& onPurchaseCar();
    /// Always 0: nothing writes it.
    static int cash();
    /// Raises onPurchaseCar with `cash` when anybody listens.
    static void updateCash();
};

} // namespace game
