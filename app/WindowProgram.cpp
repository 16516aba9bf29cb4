#include "app/WindowProgram.h"

#include "engine/ads/AdsSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <atomic>
#include <chrono>

namespace app {
namespace {

/// Step 1 of the frame in the window program: drain the window's events into the input state.
class WindowEvents final : public engine::WorldSystem {
public:
    /// `realClock`: ads count down in real time (a player's run); scripted runs keep the world's
    /// fixed frame duration so they stay repeatable.
    WindowEvents(engine::Window& window, engine::DeviceServices& device, bool realClock)
        : m_window(window), m_device(device), m_adsClockSet(!realClock) {}
    void beginFrame(engine::World& world) override {
        if (!m_window.pumpEvents()) {
            m_device.quit();
        }
        if (!m_adsClockSet) {
            // A player watches an ad's countdown in real time, also while the game is paused.
            if (auto* ads = world.system<engine::AdsSystem>()) {
                ads->setClock([] {
                    return std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                        .count();
                });
            }
            m_adsClockSet = true;
        }
    }

private:
    engine::Window& m_window;
    engine::DeviceServices& m_device;
    bool m_adsClockSet = false;
};

/// Longest real frame the game is told about: after a stall the world moves on by this much.
constexpr int64_t kMaxFrameNanos = 100'000'000;
/// Longest wait for an event while the app is in the background, in milliseconds.
constexpr int kBackgroundWaitMs = 100;

} // namespace

std::unique_ptr<WindowProgram> WindowProgram::open(GameHost& host, bool interactive, int width, int height) {
    engine::WindowOptions options;
    options.vsync = interactive;
    options.width = width;
    options.height = height;
    options.gles = host.options().gles;
    auto window = engine::Window::open(options);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<WindowProgram>(new WindowProgram(host, std::move(window), interactive));
}

WindowProgram::WindowProgram(GameHost& host, std::unique_ptr<engine::Window> window, bool interactive)
    : m_host(host), m_window(std::move(window)), m_realTime(interactive) {
    engine::Window& w = *m_window;
    SystemSlots& slots = m_host.systemSlots();
    slots.windowEvents = [this, &w] {
        return std::make_unique<WindowEvents>(w, m_host.device(), m_realTime);
    };
    slots.sound = Sound::Device;
    slots.renderer = [&w] {
        auto renderer = std::make_unique<engine::Renderer>(w);
        if (!renderer->ok()) {
            engine::log().error("the renderer could not start; the window will stay blank");
        }
        return renderer;
    };
}

WindowProgram::~WindowProgram() = default;

int64_t WindowProgram::run(const std::atomic<bool>& stop, std::optional<int64_t> frameLimit) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frames = 0;
    while (!stop && !m_host.device().quitRequested() && !m_window->quitRequested() &&
           (!frameLimit || frames < *frameLimit)) {
        if (engine::AppLifecycle::current().inBackground()) {
            // Out of sight nothing moves and nothing is seen: wait for the window's next event
            // (its return, above all) instead of running empty frames flat out.
            m_window->waitForEvent(kBackgroundWaitMs);
        }
        const auto now = Clock::now();
        int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count();
        last = now;
        if (nanos > kMaxFrameNanos) {
            nanos = kMaxFrameNanos;
        }
        m_host.frame(nanos > 0 ? nanos : 1);
        ++frames;
    }
    return frames;
}

} // namespace app
