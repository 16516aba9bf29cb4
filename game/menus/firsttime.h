#pragma once
// Shows the privacy panel on the very first run and turns the sound on.
#include "engine/core/Component.h"

namespace game {

/// When it starts and "firstrun" is not 1: stores "sound" = 1, shows privacypolicy, stores
/// "firstrun" = 1.
class firsttime : public engine::Component {
    ENGINE_COMPONENT(firsttime, engine::Component)

    engine::Ref<engine::GameObject> privacypolicy; ///< the privacy panel
    engine::Ref<engine::GameObject> camerascript;  ///< kept for the scene; not used

    void start() override;
    /// Button targets kept for the scene; they do nothing.
    void play() {}
    void back() {}
};

} // namespace game
