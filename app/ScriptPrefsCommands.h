#pragma once
// The driver's `pref` commands on the preference store the game runs on.
namespace app {

class ScriptDriver;

/// Adds `pref set|expect int|float|string KEY VALUE`, `pref expect missing KEY` and
/// `pref delete-all`; `until` may wait on a `pref expect`.
void addPrefsCommands(ScriptDriver& driver);

} // namespace app
