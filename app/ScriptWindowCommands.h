#pragma once
// Driver commands that need the window: screenshots.
namespace engine {
class Window;
}

namespace app {

class ScriptDriver;

/// Adds `screenshot FILE`. With no window (a --headless run) the command fails with a message that
/// says how to take one.
void addWindowCommands(ScriptDriver& driver, engine::Window* window);

} // namespace app
