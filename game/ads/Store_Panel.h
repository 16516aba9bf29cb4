#pragma once
// The store panel's free-cash button: a rewarded ad for 2000 on a 30-minute cooldown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

/// The free-cash button of the store panel. `button` carries the Button; its first child holds the
/// Text that shows the minutes left.
class Store_Panel : public engine::Component {
    ENGINE_COMPONENT(Store_Panel, engine::Component)
public:
    /// Minutes between two free-cash ads.
    static constexpr int kCooldownMinutes = 30;

    engine::Ref<engine::GameObject> button;

    /// The button: stores now in "datetimeold1", asks for the "CASH 2000" rewarded ad and disables
    /// the button (whether or not an ad could be shown).
    void addCoins();

    /// Shows the minutes left and disables the button while the cooldown runs; enables it after.
    void onEnable() override;
};

} // namespace game
