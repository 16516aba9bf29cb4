#pragma once
// The window program's drawing: the 3D world through the current camera, then the interface.
#include "engine/core/World.h"

#include <memory>

namespace engine {

class Window;

namespace gl {
class GlState;
class SceneRenderer;
class UiPainter;
struct RenderStats;
} // namespace gl

/// Draws each frame in step 6 (after the late frame calls) and shows it: the world through
/// Camera::current() (the enabled camera on a shown object with the highest depth), then every
/// canvas of the world's UiSystem, then Window::swap(). Only the window program adds it; a headless
/// run has no Renderer and pays nothing for drawing. The Window must outlive it and keep its GL
/// context current on this thread.
class Renderer final : public WorldSystem {
public:
    /// Builds the GL resources on `window`'s context. Check ok(): false when a shader failed (logged);
    /// such a renderer only clears the screen.
    explicit Renderer(Window& window);
    ~Renderer() override;

    bool ok() const { return m_ok; }
    /// Whether render() swaps the buffers itself (default true). Off for callers that read the
    /// frame back or time it before showing it; they call Window::swap() themselves.
    void setPresent(bool on) { m_present = on; }
    /// While on, each frame waits for the driver (glFinish) after sending its commands, and
    /// stats() carries the frame's submission, finish and swap times. Off by default: the wait
    /// costs the overlap of drawing with the next frame's update. The frame-time report and the
    /// benchmarks turn it on.
    void setTimed(bool on) { m_timed = on; }

    void render(World& world) override;

    /// Counts (and, when timed, times) of the last drawn frame.
    const gl::RenderStats& stats() const { return *m_stats; }
    /// Frames drawn so far.
    uint64_t framesDrawn() const { return m_frames; }
    /// Frees what is made again when next drawn: the interface's text lines and picture textures
    /// (the host calls it when the system is short of memory). Returns how many were freed.
    size_t dropCaches();

private:
    Window& m_window;
    std::unique_ptr<gl::GlState> m_state;
    std::unique_ptr<gl::SceneRenderer> m_scene;
    std::unique_ptr<gl::UiPainter> m_ui;
    std::unique_ptr<gl::RenderStats> m_stats;
    bool m_ok = false;
    bool m_present = true;
    bool m_timed = false;
    uint64_t m_frames = 0;
};

} // namespace engine
