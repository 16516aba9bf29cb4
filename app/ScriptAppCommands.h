#pragma once
// The driver's commands for the app's place on the device: the background, the foreground and the
// system's low-memory warning.
namespace app {

class ScriptDriver;

/// Adds `app background`, `app foreground` and `app low-memory`. Each posts to the process's
/// engine::AppLifecycle, the same place SDL's app and window events go, and returns once every
/// listener has acted (so after `app background` the store is on disk); none runs a frame.
void addAppCommands(ScriptDriver& driver);

} // namespace app
