#pragma once
// The driver commands that act on scene objects directly, as no player could: calling a component's
// operation, setting a field, showing and hiding, and sending trigger and collision events.
namespace app {

class ScriptDriver;

/// Adds `call TARGET.operation [ARG]`, `set TARGET.field VALUE`, `show OBJECT`, `hide OBJECT`,
/// `touch enter|stay|leave TARGET OBJECT` and `collide TARGET OBJECT`.
void addObjectCommands(ScriptDriver& driver);

} // namespace app
