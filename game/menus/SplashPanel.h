#pragma once
// The start scene's splash: checks the network and, after 3 s, opens the scene at build index 1.
#include "engine/core/Component.h"

namespace game {

/// When it starts: without a network it shows nointernet_panel and the game goes no further (no
/// retry); with one it writes "zerostart" = 1 and "zerostart1" = 1 and runs changeScene.
class SplashPanel : public engine::Component {
    ENGINE_COMPONENT(SplashPanel, engine::Component)

    engine::Ref<engine::GameObject> nointernet_panel; ///< shown when the device has no network

    void start() override;
    /// Waits 3 s of scaled time, then loads build index 1 directly.
    engine::Routine changeScene();

private:
    void startChangeScene();
};

} // namespace game
