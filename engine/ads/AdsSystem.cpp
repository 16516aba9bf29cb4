#include "engine/ads/AdsSystem.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {

std::function<void(bool)>& audioPauseHook() {
    static std::function<void(bool)> hook;
    return hook;
}

void pauseAudio(bool paused) {
    if (audioPauseHook()) {
        audioPauseHook()(paused);
    } else {
        AudioListener::setPause(paused);
    }
}

bool audioPaused() {
    return audioPauseHook() ? false : AudioListener::pause();
}

} // namespace

void AdsSystem::setAudioPauseHook(std::function<void(bool paused)> hook) {
    audioPauseHook() = std::move(hook);
}

void AdsSystem::setClock(std::function<int64_t()> monotonicNanos) {
    m_clock = std::move(monotonicNanos);
    m_lastClock = -1;
}

SimulatedAds* AdsSystem::currentSimulation() {
    if (auto* a = dynamic_cast<SimulatedAds*>(&AdNetworks::a())) {
        return a;
    }
    return dynamic_cast<SimulatedAds*>(&AdNetworks::b());
}

double AdsSystem::frameSeconds(World& world) {
    // One long frame (a hitch, a debugger stop) must not run a countdown out at once.
    constexpr double kLongestFrame = 0.25;
    double dt = 0.0;
    if (m_clock) {
        const int64_t now = m_clock();
        const int64_t last = m_lastClock;
        m_lastClock = now;
        dt = last < 0 || now < last ? 0.0 : static_cast<double>(now - last) * 1e-9;
    } else {
        dt = world.unscaledDeltaTime();
        if (!(dt > 0.0)) {
            dt = 1.0 / 60.0;
        }
    }
    return std::min(dt, kLongestFrame);
}

void AdsSystem::beginFrame(World& world) {
    if (world.suspended()) {
        // In the background an ad on screen counts no time and no answer reaches the game (whose
        // components do not run); the first frame back starts the real clock afresh.
        m_lastClock = -1;
        present(world);
        return;
    }
    if (SimulatedAds* sim = currentSimulation()) {
        sim->tick(frameSeconds(world));
    }
    AdNetworks::deliver();
    present(world);
}

void AdsSystem::endFrame(World& world) {
    present(world);
}

void AdsSystem::present(World& world) {
    SimulatedAds* sim = currentSimulation();
    if (sim != nullptr) {
        m_overlay.sync(world, *sim);
    }
    const bool fullScreen = sim != nullptr && sim->showing() != nullptr;
    if (fullScreen && !m_pausedWorld && !world.paused()) {
        world.setPaused(true);
        m_pausedWorld = true;
        m_audioWasPaused = audioPaused();
        pauseAudio(true);
        log().info("ads: game paused under a full-screen ad");
    } else if (!fullScreen && m_pausedWorld) {
        world.setPaused(false);
        m_pausedWorld = false;
        // Sound the game had paused itself (its pause panel) stays paused.
        pauseAudio(m_audioWasPaused);
        log().info("ads: game resumed");
    }
}

} // namespace engine
