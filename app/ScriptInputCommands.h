#pragma once
// The driver commands a player performs: keys and pointer presses on the interface.
namespace app {

class ScriptDriver;

/// Adds press, release, tap, click, pointer-down and pointer-up.
void addInputCommands(ScriptDriver& driver);

} // namespace app
