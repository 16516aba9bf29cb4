#pragma once
// Driver commands that need the window: its size and screenshots.
namespace engine {
class Window;
}

namespace app {

class ScriptDriver;

/// Adds `window size WxH` and `screenshot FILE`. `window size` resizes the window (and the interface
/// lays out for it at once); with no window (a --headless run) it sets the screen size the interface
/// lays out for. `screenshot` with no window fails with a message that says how to take one.
void addWindowCommands(ScriptDriver& driver, engine::Window* window);

} // namespace app
