#pragma once
// Registration of the vehicle module's component kinds, so scene files and the driver find them by name.

namespace engine {

/// Registers every component kind of engine/vehicle/ with TypeRegistry. Call once at start, before
/// any kind is looked up by name (app::registerAll does it for every layer); a second call changes
/// nothing.
void registerVehicleKinds();

} // namespace engine
