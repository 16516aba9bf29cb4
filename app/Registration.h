#pragma once
// The one place every layer's component kinds are registered and the hooks lower layers leave open
// are installed. Static libraries keep only the objects something refers to, so nothing registers
// itself: the program, the test programs and the benchmarks call registerAll first.

namespace app {

/// Registers every component kind of engine/ and game/ with engine::TypeRegistry and the scenes'
/// content generators, and installs the hooks (window to canvas, showAd to the ad manager). Call at
/// start, before any scene is built or any content file or kind is looked up by name; calling it
/// again changes nothing.
void registerAll();

} // namespace app
