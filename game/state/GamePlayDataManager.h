#pragma once
// The level-list screens' cash notifier, a component of their scene.
#include "engine/core/Component.h"
#include "game/state/Notification.h"

namespace game {

/// The level-list menu, car shop and level list find the one GamePlayDataManager of their scene and
/// call updateCash when they start, the car shop again after a purchase. The int the notification
/// carries is `cash`, which no screen sets; the cash texts read "Cash" themselves.
class GamePlayDataManager : public engine::Component {
    ENGINE_COMPONENT(GamePlayDataManager, engine::Component)

    /// Raised by updateCash; listeners stay until they remove themselves (cleared on a relaunch).
    static Notification<int>& onPurchaseCar();

    int cash = 0; ///< carried by onPurchaseCar; nothing writes it

    /// Raises onPurchaseCar with `cash` when anybody listens.
    void updateCash();
    /// updateCash of the scene's GamePlayDataManager (hidden ones too); a scene without one is
    /// logged once per call and nothing is raised.
    static void updateCashOf(const engine::World& world, const char* who);
};

} // namespace game
