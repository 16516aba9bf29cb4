/*
 * Holds the game object back until the player agrees to the policy, then reveals it and hides the
 * panel. A stored agreement makes start take the same path as the continue button, so the steps
 * behind it run on later launches too.
 */
#include "game/menus/PrivacyPolicy.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/NetworkBService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"

namespace game {

ENGINE_REFLECT(PrivacyPolicy) {
    r.field("Game", &PrivacyPolicy::Game);
    r.property("PrivacyPolicyLink", &PrivacyPolicy::privacyPolicyLink, &PrivacyPolicy::setPrivacyPolicyLink);
    r.op("OnClickContinueButton", &PrivacyPolicy::OnClickContinueButton);
    r.op("OnClickQuitButton", &PrivacyPolicy::OnClickQuitButton);
    r.op("OnClickPrivayButton", &PrivacyPolicy::OnClickPrivayButton);
}

void PrivacyPolicy::start() {
    if (engine::Preferences::getInt(keys::PolicyAgreed, 0) == 1) {
        OnClickContinueButton();
    }
}

// Also called by start, so the consent record goes to the ad network again on each start with a
// stored agreement. Running it twice is harmless to the stored flag, which is simply written as 1
// again.
void PrivacyPolicy::OnClickContinueButton() {
    if (Game) {
        Game->setActive(true);
    }
    engine::NetworkBMetaData consent;
    consent.category = "gdpr";
    consent.set("consent", "true");
    engine::AdNetworks::b().setMetaData(consent);
    engine::Preferences::setInt(keys::PolicyAgreed, 1);
    gameObject().setActive(false);
}

void PrivacyPolicy::OnClickQuitButton() {
    engine::DeviceServices::current().quit();
}

void PrivacyPolicy::OnClickPrivayButton() {
    GameLinks::open(PrivacyPolicyLink);
}

// Gives the reflected property a setter that drops the value and logs the attempt, as the link is
// a compile-time constant.
void PrivacyPolicy::setPrivacyPolicyLink(std::string) {
    engine::log().warn("PrivacyPolicy.PrivacyPolicyLink is the game's fixed address and cannot be set");
}

} // namespace game
