#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Renderer::Renderer(Window& window)
    : m_window(window), m_scene(std::make_unique<gl::SceneRenderer>()),
      m_ui(std::make_unique<gl::UiPainter>()), m_stats(std::make_unique<gl::RenderStats>()) {
    m_ok = m_scene->init() && m_ui->init();
    if (!m_ok) {
        log().error("render: the renderer could not start; only the screen is cleared");
    }
}

Renderer::~Renderer() = default;

size_t Renderer::dropCaches() {
    return m_ui->dropCaches();
}

void Renderer::render(World& world) {
    ++m_frames;
    const glm::ivec2 size = m_window.drawableSize();
    if (m_ok) {
        m_scene->draw(world, Camera::current(world), size, *m_stats);
        if (UiSystem* ui = UiSystem::current(world)) {
            m_stats->drawCalls += m_ui->draw(ui->drawList(), size, m_frames);
        }
    } else {
        m_scene->draw(world, nullptr, size, *m_stats);
    }
    if (m_present) {
        m_window.swap();
    }
}

} // namespace engine
