#pragma once
// The driver's flow commands: letting game time pass, waiting on an expectation, checking and
// changing the scene, relaunching, and printing the scene.
namespace app {

class ScriptDriver;

/// Adds `frames N`, `seconds S`, `until LINE [within S]`, `scene NAME` (an expectation),
/// `load NAME`, `relaunch` and `dump`.
void addFlowCommands(ScriptDriver& driver);

} // namespace app
