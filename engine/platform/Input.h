#pragma once
// The input state game code reads: keys, game controller, touches and mouse, accelerometer.
#include "engine/platform/Touch.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

/// The input state, one per process (current()). The window code (or the scripted driver) feeds it
/// events; game code reads it. Main thread only.
///
/// Frames: events are fed at the start of a frame (step 1, draining the platform's events), game
/// code reads during the rest of it, and the frame loop calls endFrame() once at the very end. So
/// whatever arrives between two frames is what the next frame sees, in every read of that frame
/// (frame calls and each fixed step alike), and nothing is lost between frames:
/// - A key pressed and released between two frames reports getKeyDown() and getKeyUp() both true in
///   the next frame, and getKey() false.
/// - A touch that begins and lifts between two frames is reported Began in the next frame and
///   Ended in the one after, so a tap is never seen only half.
///
/// Keys are SDL keycodes; names are SDL's key names ("Escape", "Up", "Space", "W"), matched without
/// regard to case. The phone's back button (SDL's "AC Back") is the same key as Escape: pressing
/// either is pressing both, and a question about either answers for both, so every screen, key
/// binding and menu that listens for Escape takes the back button too.
class Input {
public:
    /// Touch id the mouse's primary button uses; FingerTracker numbers fingers from 1.
    static constexpr int kMouseTouchId = 0;

    /// The process's input state.
    static Input& current();

    /// An empty state: nothing held, no touches, controller centred, no acceleration. Tests may
    /// make their own; the game uses current().
    Input() = default;

    /// Records a key going down. A key already held is left as is (auto-repeat is not a new press).
    void pressKey(SDL_Keycode key);
    /// Records a key going up. A key not held is ignored (it went down before the window had focus).
    void releaseKey(SDL_Keycode key);
    /// pressKey() by name; an unknown name is logged once and ignored.
    void pressKey(std::string_view name);
    /// releaseKey() by name; an unknown name is logged once and ignored.
    void releaseKey(std::string_view name);

    /// True while `key` is held.
    bool getKey(SDL_Keycode key) const;
    /// True during the frame that follows `key` going down.
    bool getKeyDown(SDL_Keycode key) const;
    /// True during the frame that follows `key` going up.
    bool getKeyUp(SDL_Keycode key) const;
    /// getKey() by name; false (and one log line per unknown name) for names SDL does not know.
    bool getKey(std::string_view name) const;
    /// getKeyDown() by name; false (and one log line per unknown name) for unknown names.
    bool getKeyDown(std::string_view name) const;
    /// getKeyUp() by name; false (and one log line per unknown name) for unknown names.
    bool getKeyUp(std::string_view name) const;
    /// True during the frame that follows the back key going down: Escape on the desktop, the system back
    /// button (AC Back) on a phone.
    bool backPressed() const;

    /// The keycode SDL gives `name`, or SDLK_UNKNOWN. Works without initialising SDL.
    static SDL_Keycode keyFromName(std::string_view name);
    /// SDL's name for `key` ("Escape", "W"); empty for keys without a name.
    static std::string keyName(SDL_Keycode key);

    /// Sets a controller axis (SDL_GameControllerAxis numbering) to `value` in [-1, 1] (triggers use
    /// [0, 1]); values outside are clamped. An unknown axis or a non-finite value is logged and ignored.
    void setControllerAxis(int axis, float value);
    /// The axis's last value; 0 when never set or unknown.
    float controllerAxis(int axis) const;
    /// Sets a controller button (SDL_GameControllerButton numbering); unknown buttons are logged and ignored.
    void setControllerButton(int button, bool pressed);
    /// True while the button is held; false for unknown buttons.
    bool controllerButton(int button) const;

    /// Records finger `id` (>= 1, as FingerTracker numbers them; 0 is the mouse) going down at
    /// `position` (canvas pixels). A down for
    /// an id already down means its lift was lost: the old touch is reported Canceled and a new one
    /// Began.
    void touchDown(int id, glm::vec2 position);
    /// Records finger `id` moving to `position`; ignored (with a debug line) for ids not down.
    void touchMove(int id, glm::vec2 position);
    /// Records finger `id` lifting at `position`; ignored (with a debug line) for ids not down.
    void touchUp(int id, glm::vec2 position);
    /// Records the system taking finger `id` away (its lift was lost): reported Canceled. Ignored for
    /// ids not down.
    void touchCancel(int id);
    /// This frame's touches, in the order they began: every finger down, and those that ended or
    /// were canceled since the last frame.
    std::vector<Touch> touches() const;
    /// touches().size().
    int touchCount() const;

    /// Records the mouse moving to `position` (canvas pixels); with the button held, moves touch 0 too.
    void mouseMove(glm::vec2 position);
    /// Records the mouse's primary button going down at `position`: touch 0 begins.
    void mouseButtonDown(glm::vec2 position);
    /// Records the mouse's primary button going up at `position`: touch 0 ends.
    void mouseButtonUp(glm::vec2 position);
    /// Where the mouse last was, in canvas pixels; (0, 0) before it first moves.
    glm::vec2 mousePosition() const;

    /// Sets the tilt: the direction of gravity in units of standard gravity along the screen's axes
    /// as the game is shown (x right, y up, z out of the screen: held upright (0, -1, 0)), as
    /// Accelerometer turns the sensor's readings into it; a non-finite value is logged and ignored.
    void setAcceleration(glm::vec3 acceleration);
    /// The last accelerometer reading; zero on devices without one.
    glm::vec3 acceleration() const;

    /// Called by the frame loop once, at the very end of every frame: forgets this frame's key downs
    /// and ups, drops touches that ended or were canceled, and turns the rest Stationary.
    void endFrame();
    /// For when the window loses focus (its key and touch ups will never arrive): releases every held
    /// key (reported up next frame), cancels every touch, releases the mouse button, and centres and
    /// releases the controller so nothing stays stuck.
    void releaseAll();
    /// Back to the empty state of a new Input (tests, and the scripted driver between runs).
    void reset();

private:
    struct TouchRecord {
        Touch touch;
        /// Set when a touch that began this frame ends in the same frame: applied at endFrame() so
        /// game code still sees Began first.
        std::optional<TouchPhase> pendingEnd;
    };

    /// The key `key` is recorded and asked as (AC Back is Escape).
    static SDL_Keycode sameKeyAs(SDL_Keycode key);
    SDL_Keycode lookUp(std::string_view name) const;
    TouchRecord* liveTouch(int id);
    static void finish(TouchRecord& record, TouchPhase phase);

    std::unordered_set<SDL_Keycode> m_held;
    std::unordered_set<SDL_Keycode> m_down;
    std::unordered_set<SDL_Keycode> m_up;
    mutable std::unordered_set<std::string> m_reportedNames; ///< unknown key names already logged
    std::array<float, SDL_CONTROLLER_AXIS_MAX> m_axes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> m_buttons{};
    std::vector<TouchRecord> m_touches;
    glm::vec2 m_mousePosition{0};
    bool m_mouseHeld = false;
    glm::vec3 m_acceleration{0};
};

} // namespace engine
