#pragma once
// The window program: a real window, drawing, sound and the player's input around the game host.
#include "app/GameHost.h"

#include <atomic>
#include <memory>
#include <optional>

namespace engine {
class Window;
}

namespace app {

/// Owns the window and fills the host's window slots of the system list (app/Systems.h), so every
/// world the host builds (launch and relaunch) gets the window's event pump, sound and the renderer.
class WindowProgram {
public:
    /// Opens the window; null (with a log line) when no display or GL context can be had.
    /// `interactive`: a player's run (vsync, real-time ad countdowns) rather than a script's.
    static std::unique_ptr<WindowProgram> open(GameHost& host, bool interactive, int width = 1280,
                                               int height = 720);
    ~WindowProgram();

    engine::Window& window() { return *m_window; }
    /// Plays until the window is closed, the game quits or `stop` turns true; frames take their real
    /// duration (capped, so a stall does not teleport the cars). Returns the frames run.
    int64_t run(const std::atomic<bool>& stop, std::optional<int64_t> frameLimit);

private:
    WindowProgram(GameHost& host, std::unique_ptr<engine::Window> window, bool interactive);
    GameHost& m_host;
    std::unique_ptr<engine::Window> m_window;
    bool m_realTime;
};

} // namespace app
