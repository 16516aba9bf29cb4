#pragma once
// A short "+150 CASH" note that rises on a screen whenever a wallet is paid into, whoever pays:
// missions, rewards, ads, drifts, levels. It hears the wallet (Wallet::paid) while it is enabled.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

/// Listens to Wallet::paid while enabled; each payment shows `card` with "+<amount> <WORD>" in
/// `label` for `seconds` of real time, then hides it. Payments into the same wallet while a note
/// is up add up on it; another wallet's payment starts a note of its own. Keep the component on an
/// object that stays shown (the card is what hides).
class CashToast : public engine::Component {
    ENGINE_COMPONENT(CashToast, engine::Component)

    engine::Ref<engine::GameObject> card; ///< shown while a note is up
    engine::Ref<engine::Text> label;      ///< the note's text
    float seconds = 1.8f;                 ///< how long a note stays up, real seconds

    /// The note for `amount` paid into wallet `key`: "+150 CASH" for the hub's and the level
    /// list's cash, "+500 COINS" and "+2 GEMS" for the template's wallets, else the key itself.
    static std::string noteFor(const std::string& key, int amount);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    /// Puts a note for `amount` paid into `key` up (what a payment does).
    void show(const std::string& key, int amount);

private:
    int m_subscription = 0;
    float m_left = 0.0f;
    std::string m_key;
    int m_total = 0;
};

} // namespace game
