#include "engine/platform/FingerTracker.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Input.h"

namespace engine {

FingerTracker& FingerTracker::current() {
    static FingerTracker tracker(Input::current());
    static const bool registered = [] {
        // A relaunch resets the input state too: no finger of the old run is down in the new one.
        ProcessState::onReset([] { tracker.forgetAll(); });
        return true;
    }();
    (void)registered;
    return tracker;
}

bool FingerTracker::isDown(SDL_TouchID device, SDL_FingerID finger) const {
    return m_fingers.contains({device, finger});
}

int FingerTracker::touchIdOf(SDL_TouchID device, SDL_FingerID finger) const {
    const auto it = m_fingers.find({device, finger});
    return it == m_fingers.end() ? -1 : it->second;
}

void FingerTracker::handle(const SDL_TouchFingerEvent& event, const ToCanvas& toCanvas) {
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) {
        return;
    }
    const std::pair<SDL_TouchID, SDL_FingerID> finger{event.touchId, event.fingerId};
    const Vec2 fraction{event.x, event.y};
    const Vec2 position = toCanvas ? toCanvas(fraction) : fraction;
    if (event.type == SDL_FINGERDOWN) {
        if (const auto old = m_fingers.find(finger); old != m_fingers.end()) {
            // Its up was lost: the old touch ends as taken away, and this is a new one.
            log().debug("input: finger {} of touch device {} went down twice", event.fingerId, event.touchId);
            m_input.touchCancel(old->second);
            m_fingers.erase(old);
        }
        const int id = m_nextTouch++;
        m_fingers[finger] = id;
        m_input.touchDown(id, position);
        return;
    }
    const auto it = m_fingers.find(finger);
    if (it == m_fingers.end()) {
        return; // went down before the window had it, or after a focus loss
    }
    if (event.type == SDL_FINGERMOTION) {
        m_input.touchMove(it->second, position);
        return;
    }
    m_input.touchUp(it->second, position);
    m_fingers.erase(it);
}

} // namespace engine
