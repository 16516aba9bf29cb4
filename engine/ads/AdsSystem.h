#pragma once
// Brings the ad networks' callbacks to the main thread each frame, runs the simulated networks'
// clock and overlay, and pauses the game while a full-screen ad is on screen.
#include "engine/ads/AdOverlay.h"
#include "engine/core/World.h"

#include <cstdint>
#include <functional>

namespace engine {

class SimulatedAds;

/// The ads' part of the frame, one per world. In beginFrame (which runs even while the world is
/// paused): moves the current SimulatedAds (if the current networks are simulated) on by the frame's
/// real duration, then runs every queued network callback (AdNetworks::deliver), then brings the
/// overlay and the pause in step. In endFrame it brings the overlay and the pause in step again, so
/// an ad started during this frame's components pauses the very next frame.
/// While the world is suspended (the app in the background) nothing moves on: no tick, no
/// callback delivered; they resume with the world.
///
/// While a simulated full-screen ad is on screen the world is paused (World::setPaused: no component
/// runs, no game time passes) and all sound is paused (AudioListener::setPause); both are undone when
/// the ad closes. A world that something else had paused is left paused, and sound that was already
/// paused stays paused.
class AdsSystem final : public WorldSystem {
public:
    /// Replaces how sound is paused and resumed around a full-screen ad (by default the audio layer's
    /// global pause, AudioListener::setPause): called with true when the ad takes the screen and
    /// false when it leaves. Process-wide; null restores the default. Tests use it to watch the calls.
    static void setAudioPauseHook(std::function<void(bool paused)> hook);

    /// Replaces how the frame's real duration is measured: `monotonicNanos` returns a steady clock
    /// reading. By default the world's unscaled frame duration is used (while paused, the last one the
    /// world ran; 1/60 s before any), which keeps fixed-step runs and tests deterministic. Either way a
    /// frame counts at most 0.25 s.
    void setClock(std::function<int64_t()> monotonicNanos);

    /// Step 1: ticks the simulation, delivers the networks' callbacks, syncs overlay and pause.
    void beginFrame(World& world) override;
    /// Step 7: syncs overlay and pause again (an ad shown this frame pauses the next).
    void endFrame(World& world) override;

    /// True while this system holds the world paused under a full-screen ad.
    bool pausingWorld() const { return m_pausedWorld; }
    /// The simulated networks' overlay in this world.
    const AdOverlay& overlay() const { return m_overlay; }

    /// The current networks' simulation (network A's, else network B's), or null when neither of
    /// the current networks is a SimulatedAds.
    static SimulatedAds* currentSimulation();

private:
    double frameSeconds(World& world);
    void present(World& world);

    AdOverlay m_overlay;
    bool m_pausedWorld = false;
    bool m_audioWasPaused = false;
    std::function<int64_t()> m_clock;
    int64_t m_lastClock = -1;
};

} // namespace engine
