/*
 * Maps SDL events to lifecycle events and delivers them to registered listeners. fromSdl keeps no
 * state and may give the same result several times for one switch; post remembers whether the app
 * is in the background and drops the repeats.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/core/ProcessState.h"

#include <SDL_events.h>

#include <algorithm>

namespace engine {

AppLifecycle& AppLifecycle::current() {
    // The initialiser runs once, on first use, so the reset hook is registered a single time
    // however often this is called.
    static AppLifecycle* lifecycle = [] {
        static AppLifecycle instance;
        ProcessState::onReset([] { instance.resetState(); });
        return &instance;
    }();
    return *lifecycle;
}

int AppLifecycle::listen(Listener listener) {
    const int id = m_nextId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void AppLifecycle::unlisten(int id) {
    // An unknown or already removed id matches nothing and is harmless.
    std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
}

void AppLifecycle::post(LifecycleEvent event) {
    if (event == LifecycleEvent::EnterBackground) {
        if (m_background) {
            return;
        }
        // Set before the listeners run, so a listener that posts the same event again is stopped
        // by the check above.
        m_background = true;
    } else if (event == LifecycleEvent::EnterForeground) {
        if (!m_background) {
            return;
        }
        m_background = false;
    }
    // A listener may remove itself (or another) while being told: call a copy, skipping those gone.
    const std::vector<Entry> listeners = m_listeners;
    for (const Entry& e : listeners) {
        // Looked up again before each call, because an earlier listener may have removed this one.
        // Listeners added during delivery are not in the copy and first hear the next event.
        const bool stillListening = std::any_of(m_listeners.begin(), m_listeners.end(),
                                                [&e](const Entry& live) { return live.id == e.id; });
        if (stillListening && e.listener) {
            e.listener(event);
        }
    }
}

std::optional<LifecycleEvent> AppLifecycle::fromSdl(const SDL_Event& event) {
    switch (event.type) {
    // SDL sends both on the way out: the first switches the state, and post ignores the second.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        return LifecycleEvent::EnterBackground;
    case SDL_APP_DIDENTERFOREGROUND:
        return LifecycleEvent::EnterForeground;
    case SDL_APP_LOWMEMORY:
        return LifecycleEvent::LowMemory;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return LifecycleEvent::EnterBackground;
        case SDL_WINDOWEVENT_RESTORED:
        // Maximising a window that is already in the foreground also lands here; post then drops
        // it.
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            return LifecycleEvent::EnterForeground;
        default:
            return std::nullopt;
        }
    default:
        // SDL_APP_WILLENTERFOREGROUND: the app is not back yet; its "did" follows.
        return std::nullopt;
    }
}

} // namespace engine
