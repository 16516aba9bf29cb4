/*
 * Draws a frame in a fixed order: the scene, then the interface over it, then the optional timing
 * and the swap. Both painters share one GlState, whose change count is read after they finish. If
 * start-up failed, frames still go through the scene renderer, but without a camera or interface.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>

#include <chrono>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

Renderer::Renderer(Window& window)
    : m_window(window), m_state(std::make_unique<gl::GlState>()),
      m_scene(std::make_unique<gl::SceneRenderer>()), m_ui(std::make_unique<gl::UiPainter>()),
      m_stats(std::make_unique<gl::RenderStats>()) {
    // The interface painter is not initialised when the scene renderer fails, and either failure
    // clears m_ok.
    m_ok = m_scene->init(*m_state) && m_ui->init(*m_state);
    if (!m_ok) {
        log().error("render: the renderer could not start; only the screen is cleared");
    }
}

Renderer::~Renderer() = default;

size_t Renderer::dropCaches() {
    return m_ui->dropCaches();
}

void Renderer::render(World& world) {
    const Clock::time_point start = Clock::now();
    ++m_frames;
    // Code outside the renderer (a screenshot, the window) may have bound things since last frame.
    m_state->forget();
    m_state->resetCounts();
    const glm::ivec2 size = m_window.drawableSize();
    if (m_ok) {
        m_scene->draw(world, Camera::current(world), size, *m_stats);
        if (UiSystem* ui = UiSystem::current(world)) {
            const gl::UiPainter::Counts painted = m_ui->draw(ui->drawList(), size, m_frames);
            // Added to the scene's totals, so the scene must be drawn first.
            m_stats->drawCalls += painted.drawCalls;
            m_stats->triangles += painted.triangles;
            m_stats->uiPasses = painted.drawCalls > 0 ? 1 : 0;
        }
    } else {
        m_scene->draw(world, nullptr, size, *m_stats);
    }
    m_stats->binds = m_state->changes();
    // Zeroed each frame so that untimed frames, or timed ones that are not presented, do not show
    // old figures.
    m_stats->submitMs = m_stats->finishMs = m_stats->swapMs = 0.0;
    if (m_timed) {
        m_stats->submitMs = millisecondsSince(start);
        const Clock::time_point sent = Clock::now();
        // Waits until the GPU has completed the submitted work, which separates that time from
        // submission. The wait stalls the CPU, so it is done only when timing is on.
        glFinish();
        m_stats->finishMs = millisecondsSince(sent);
    }
    if (m_present) {
        const Clock::time_point finished = Clock::now();
        m_window.swap();
        if (m_timed) {
            m_stats->swapMs = millisecondsSince(finished);
        }
    }
}

} // namespace engine
