#include "app/WindowProgram.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <atomic>
#include <chrono>

namespace app {
namespace {

/// Step 1 of the frame in the window program: drain the window's events into the input state.
class WindowEvents final : public engine::WorldSystem {
public:
    WindowEvents(engine::Window& window, engine::DeviceServices& device) : m_window(window), m_device(device) {}
    void beginFrame(engine::World&) override {
        if (!m_window.pumpEvents()) {
            m_device.quit();
        }
    }

private:
    engine::Window& m_window;
    engine::DeviceServices& m_device;
};

/// Longest real frame the game is told about: after a stall the world moves on by this much.
constexpr int64_t kMaxFrameNanos = 100'000'000;

} // namespace

std::unique_ptr<WindowProgram> WindowProgram::open(GameHost& host, bool vsync) {
    engine::WindowOptions options;
    options.vsync = vsync;
    auto window = engine::Window::open(options);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<WindowProgram>(new WindowProgram(host, std::move(window)));
}

WindowProgram::WindowProgram(GameHost& host, std::unique_ptr<engine::Window> window)
    : m_host(host), m_window(std::move(window)) {
    engine::Window& w = *m_window;
    m_host.onWorldCreated([this, &w](engine::World& world) {
        world.addSystem(std::make_unique<WindowEvents>(w, m_host.device()));
        world.addSystem(engine::AudioSystem::openDefault());
        auto renderer = std::make_unique<engine::Renderer>(w);
        if (!renderer->ok()) {
            engine::log().error("the renderer could not start; the window will stay blank");
        }
        world.addSystem(std::move(renderer));
    });
}

WindowProgram::~WindowProgram() = default;

int64_t WindowProgram::run(const std::atomic<bool>& stop, std::optional<int64_t> frameLimit) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frames = 0;
    while (!stop && !m_host.device().quitRequested() && !m_window->quitRequested() &&
           (!frameLimit || frames < *frameLimit)) {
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
