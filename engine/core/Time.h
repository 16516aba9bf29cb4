#pragma once
// Game code's view of the current world's clock.
#include <cstdint>

namespace engine {

/// Scaled and real time of the current world, for game code (frame duration, game time, scale).
/// Every call needs a current world (World::current()); each reads the World call of the same name.
struct Time {
    /// Scaled seconds of this frame (the fixed step inside fixedUpdate).
    static float deltaTime();
    /// Real seconds of this frame.
    static float unscaledDeltaTime();
    /// Scaled seconds since the world started.
    static float time();
    /// Real seconds since the world started.
    static float unscaledTime();
    static float timeScale();
    /// Sets the time scale (clamped to 0..100).
    static void setTimeScale(float scale);
    /// The fixed physics step in seconds.
    static float fixedDeltaTime();
    /// Frames run so far.
    static int64_t frameCount();
};

} // namespace engine
