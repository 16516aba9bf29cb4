#pragma once
// The start scene's splash: checks the network and, after 3 s, opens the scene at build index 1.
#include "engine/core/Component.h"

namespace game {

/// When it starts: without a network it shows nointernet_panel and the game waits there until the
/// player retries (the panel's RETRY button, retry()); with one it writes "zerostart" = 1 and
/// "zerostart1" = 1 and runs changeScene.
class SplashPanel : public engine::Component {
    ENGINE_COMPONENT(SplashPanel, engine::Component)

    engine::Ref<engine::GameObject> nointernet_panel; ///< shown when the device has no network
    engine::Ref<engine::GameObject> retryNote; ///< shown when a retry still finds no network (may be unset)

    void start() override;
    /// Waits 3 s of scaled time, then loads build index 1 directly.
    engine::Routine changeScene();
    /// The player asks to try again: with a network now, the panel goes and the start goes on as
    /// if the network had been there all along; still without one, the panel stays and retryNote
    /// shows. Does nothing once the start has gone on.
    void retry();

private:
    void startChangeScene();
    /// Checks the network and either shows the panel (false) or goes on to the menu (true).
    bool tryStart();

    bool m_started = false; ///< the network was found and the scene change is under way
};

} // namespace game
