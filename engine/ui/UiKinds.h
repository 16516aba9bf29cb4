#pragma once
// Registration of the interface module's component kinds, so scene files and the driver find them by name.

namespace engine {

/// Registers every component kind of engine/ui/ with TypeRegistry. Call once at start, before
/// any kind is looked up by name (app::registerAll does it for every layer); a second call changes
/// nothing.
void registerUiKinds();

/// Lets the desktop window report its size to the canvas and feed Input canvas positions (the
/// window sits below the interface, so the interface puts its mapping in).
void installUiHooks();

} // namespace engine
