#pragma once
// The shops' answer to a purchase the cash does not cover: "Not enough cash — watch an ad?", with a
// button that plays the rewarded ad for cash when one is filled, and a close button.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

/// On the dialogue's own object (hidden until open()). When it opens it shows `watch` only while a
/// rewarded ad is ready (AdCalls::rewardedAdReady) and `noAd` (a line saying there is no ad right
/// now) otherwise, so the player never taps a button that plays nothing.
class NotEnoughCash : public engine::Component {
    ENGINE_COMPONENT(NotEnoughCash, engine::Component)

    /// The question the dialogue asks, word for word.
    static constexpr const char* kQuestion = "Not enough cash \u2014 watch an ad?";

    engine::Ref<engine::GameObject> watch; ///< the watch-an-ad button
    engine::Ref<engine::GameObject> noAd;  ///< shown instead of `watch` when no ad is filled
    std::string reward = "cash";           ///< the reward string the watch button asks for

    /// Shows the dialogue, with the watch button or the no-ad line as the ad stands now.
    void open();
    /// Hides the dialogue.
    void close();
    /// Plays the rewarded ad for `reward` (the ad path's reward pays), and closes the dialogue.
    void watchAd();
};

} // namespace game
