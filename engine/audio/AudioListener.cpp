/*
 * Keeps the master volume and pause flag in process-wide atomics, so the mixer can read them
 * without a lock. Both setters first register the reset that restores the defaults.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

std::atomic<float> g_volume{1.0f};
std::atomic<bool> g_paused{false};

// The static initialiser runs once, so repeated setter calls add a single reset handler.
void registerReset() {
    static const bool once = (ProcessState::onReset([] {
                                  g_volume = 1.0f;
                                  g_paused = false;
                              }),
                              true);
    (void)once;
}

} // namespace

ENGINE_REFLECT(AudioListener) {}

float AudioListener::volume() {
    return g_volume.load();
}

void AudioListener::setVolume(float v) {
    registerReset();
    // std::clamp would let NaN through, since its comparisons with NaN are false.
    if (std::isnan(v)) {
        log().warn("audio: master volume NaN ignored");
        return;
    }
    g_volume = std::clamp(v, 0.0f, 1.0f);
}

bool AudioListener::pause() {
    return g_paused.load();
}

void AudioListener::setPause(bool paused) {
    registerReset();
    g_paused = paused;
}

} // namespace engine
