#pragma once
// The driver's checks on what the game shows and holds: fields, shown and hidden objects, widget
// text and log lines.
namespace app {

class ScriptDriver;

/// Adds `expect TARGET.field VALUE`, `expect shown|hidden OBJECT`, `expect text OBJECT "TEXT"` and
/// `expect log "TEXT"` (the log since the script started); `until` may wait on any of them.
void addExpectCommands(ScriptDriver& driver);

} // namespace app
