#pragma once
// Fingers on the screen: turns SDL's finger events into Input's touches.
#include "engine/core/Math.h"

#include <SDL_events.h>

#include <functional>
#include <map>
#include <utility>

namespace engine {

class Input;

/// Numbers the fingers SDL reports and hands their events to an Input as touches, one per finger, so
/// several fingers act at once (steer with one thumb, hold the gas with the other, tap the boost with
/// a third). The window's finger events and the scripted driver's `finger` command both come through
/// here. Main thread only.
///
/// A finger is SDL's (touch device, finger id) pair. Each finger that goes down gets the next touch
/// id, from 1 up (0 is the mouse, Input::kMouseTouchId); ids are not reused, so a lifted finger's
/// last report can never be taken for a new one's in the same frame.
class FingerTracker {
public:
    /// Turns a position given as fractions of the touched surface (0..1 across and down; a finger
    /// may report a little beyond) into the canvas pixels Input reports.
    using ToCanvas = std::function<Vec2(Vec2 fraction)>;

    /// The process's tracker, feeding Input::current(); a relaunch forgets its fingers.
    static FingerTracker& current();

    /// A tracker feeding `input`, which must outlive it (tests make their own).
    explicit FingerTracker(Input& input) : m_input(input) {}

    /// One SDL_FINGERDOWN, SDL_FINGERMOTION or SDL_FINGERUP event (other types are ignored): a down
    /// begins a touch (a finger already down first has its lost lift reported as a cancel), a motion
    /// moves it and an up ends it. Motions and ups of fingers that are not down are ignored.
    void handle(const SDL_TouchFingerEvent& event, const ToCanvas& toCanvas);
    /// True while the finger is down (between its down and its up).
    bool isDown(SDL_TouchID device, SDL_FingerID finger) const;
    /// The touch id Input reports for a finger that is down; -1 when it is not.
    int touchIdOf(SDL_TouchID device, SDL_FingerID finger) const;
    /// Number of fingers down.
    int fingersDown() const { return static_cast<int>(m_fingers.size()); }
    /// Forgets every finger, for when their ups will never come (focus lost: Input::releaseAll()
    /// cancels their touches). Touch ids keep counting up.
    void forgetAll() { m_fingers.clear(); }

private:
    Input& m_input;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> m_fingers; ///< finger -> touch id
    int m_nextTouch = 1;
};

} // namespace engine
