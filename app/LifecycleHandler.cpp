#include "app/LifecycleHandler.h"

#include "app/GameHost.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"

namespace app {

LifecycleHandler::LifecycleHandler(GameHost& host) : m_host(host) {
    m_listener = engine::AppLifecycle::current().listen([this](engine::LifecycleEvent e) { onEvent(e); });
}

LifecycleHandler::~LifecycleHandler() {
    engine::AppLifecycle::current().unlisten(m_listener);
}

void LifecycleHandler::worldBuilt() {
    if (engine::AppLifecycle::current().inBackground()) {
        suspend();
    }
}

void LifecycleHandler::worldClosing() {
    m_suspended = false;
}

void LifecycleHandler::onEvent(engine::LifecycleEvent event) {
    switch (event) {
    case engine::LifecycleEvent::EnterBackground:
        suspend();
        break;
    case engine::LifecycleEvent::EnterForeground:
        resume();
        break;
    case engine::LifecycleEvent::LowMemory:
        lowMemory();
        break;
    }
}

void LifecycleHandler::suspend() {
    if (m_host.hasWorld() && !m_suspended) {
        m_host.world().setSuspended(true);
        m_suspended = true;
        m_soundWasPaused = engine::AudioListener::pause();
        engine::AudioListener::setPause(true);
        // The key and finger ups of whatever was held go to whatever took the screen.
        engine::Input::current().releaseAll();
    }
    if (m_host.hasStore()) {
        // The changes of the frame under way are handed over now rather than at its end, and
        // written before this returns: a phone may end the app at any moment from here on.
        engine::PreferenceStore& store = m_host.store();
        store.endFrame();
        if (!store.flush()) {
            engine::log().warn("app: in the background, but the saved game could not be written");
            return;
        }
    }
    engine::log().info("app: in the background: game paused, saved game written");
}

void LifecycleHandler::resume() {
    if (!m_suspended) {
        return;
    }
    m_suspended = false;
    if (m_host.hasWorld()) {
        m_host.world().setSuspended(false);
    }
    engine::AudioListener::setPause(m_soundWasPaused);
    engine::log().info("app: back in the foreground");
}

void LifecycleHandler::lowMemory() {
    size_t freed = 0;
    if (m_host.hasWorld()) {
        if (auto* renderer = m_host.world().system<engine::Renderer>()) {
            freed = renderer->dropCaches();
        }
    }
    engine::log().info("app: low memory: {} cached text lines and pictures freed", freed);
}

} // namespace app
