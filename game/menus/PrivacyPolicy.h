#pragma once
// The first-run consent panel: reveals the game once the player agrees, and remembers it.
#include "engine/core/Component.h"
#include "game/menus/GameLinks.h"

#include <string>

namespace game {

/// When it starts with "PolicyAgreed" = 1 it continues at once (so later launches never see the
/// panel); otherwise the panel waits for the player's answer.
class PrivacyPolicy : public engine::Component {
    ENGINE_COMPONENT(PrivacyPolicy, engine::Component)

    /// Web address of the privacy-policy document.
    static constexpr const char* PrivacyPolicyLink = GameLinks::kPrivacyPolicy;

    engine::Ref<engine::GameObject> Game; ///< revealed once consent is given

    void start() override;
    /// Reveals Game, sends the consent record ("gdpr": "consent" = "true") to ad network B, stores
    /// "PolicyAgreed" = 1 and hides the panel.
    void OnClickContinueButton();
    /// Quits the game.
    void OnClickQuitButton();
    /// Opens PrivacyPolicyLink in the browser.
    void OnClickPrivayButton();

    /// PrivacyPolicyLink as text, for the scene dump and the driver (it cannot be changed).
    std::string privacyPolicyLink() const { return PrivacyPolicyLink; }

private:
    void setPrivacyPolicyLink(std::string);
};

} // namespace game
