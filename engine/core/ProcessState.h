#pragma once
// Resets of process-wide state, run when the game relaunches.
#include <functional>

namespace engine {

/// Process-wide state that a relaunch resets (static instances, event listeners). Game code that
/// keeps such state registers a reset when it is first used.
class ProcessState {
public:
    /// Adds a reset; resets run in the order they were added and stay registered.
    static void onReset(std::function<void()> reset);
    /// Runs every registered reset (a relaunch).
    static void resetAll();
};

} // namespace engine
