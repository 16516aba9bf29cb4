#pragma once
// The driver's `ads` commands on the simulated ad networks.
namespace app {

class ScriptDriver;

/// Adds `ads fill A|B on|off`, `ads latency SECONDS`, `ads init A|B on|off`, `ads finish`,
/// `ads skip`, `ads close` and `ads expect KIND N` (an expectation `until` can wait on).
void addAdsCommands(ScriptDriver& driver);

} // namespace app
