#pragma once
// What the game does when the app leaves the screen and comes back, and when memory runs short.
#include "engine/platform/AppLifecycle.h"

namespace app {

class GameHost;

/// Listens to engine::AppLifecycle::current() for the host it belongs to, from construction to
/// destruction.
/// - Background: the world is suspended (no component runs, no game or ad time passes; the time
///   scale and the pause stay as they were), sound is paused, everything held is let go, and the
///   store is written to disk before the report returns: the system may end a backgrounded app
///   without warning.
/// - Foreground: the world runs on and sound comes back as it was before (paused stays paused).
/// - Low memory: the renderer frees what it makes again when next drawn (text and picture
///   textures); a run without a window has nothing to drop.
class LifecycleHandler {
public:
    explicit LifecycleHandler(GameHost& host);
    ~LifecycleHandler();
    LifecycleHandler(const LifecycleHandler&) = delete;
    LifecycleHandler& operator=(const LifecycleHandler&) = delete;

    /// The host built a world: one built while the app is in the background starts suspended.
    void worldBuilt();
    /// The host is about to end its world; what was suspended in it is forgotten (a relaunch puts
    /// the process-wide sound pause back itself).
    void worldClosing();

private:
    void onEvent(engine::LifecycleEvent event);
    void suspend();
    void resume();
    void lowMemory();

    GameHost& m_host;
    int m_listener = 0;
    bool m_suspended = false;      ///< this handler suspended the host's world
    bool m_soundWasPaused = false; ///< the sound's pause before the background, restored after it
};

} // namespace app
