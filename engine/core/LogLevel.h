#pragma once
// How important a log line is. Its own header so flags and settings can name a level without the log.

namespace engine {

/// Levels of the log, lowest first. A log set to a level writes that level and the ones above it.
enum class LogLevel {
    Trace,    ///< step-by-step detail, off in every normal run
    Debug,    ///< per-frame values (speed, state changes); kept by scripted runs and tests
    Info,     ///< what a player's run writes: scenes loaded, purchases, ads shown
    Warn,     ///< content or input that was wrong and took the safe path
    Error,    ///< something that should never happen did; the walk and the tests look for these
    Critical, ///< a failed assertion or an escaped exception, just before the process stops
    Off,      ///< as a level to write at: nothing
};

} // namespace engine
