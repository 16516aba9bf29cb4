/*
 * Turns key, controller, touch, mouse and tilt events into state that game code can query during a
 * frame. Key events feed one set of held keys and two per-frame sets, and lookups by name resolve
 * to a keycode first and then share the keycode path. The mouse button goes through the touch path
 * as touch 0. endFrame() ages the state: it empties the per-frame sets and moves touches on to
 * their next phase, so it has to run after the frame's readers. Controller, tilt and mouse
 * position values carry over from frame to frame.
 */
#include "engine/platform/Input.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlPolicy.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>

namespace engine {

Input& Input::current() {
    static Input input;
    return input;
}

// --- keys ---

SDL_Keycode Input::sameKeyAs(SDL_Keycode key) {
    // A phone's back button is the desktop's Escape for every screen: one key to the game.
    return key == SDLK_AC_BACK ? SDLK_ESCAPE : key;
}

void Input::pressKey(SDL_Keycode key) {
    key = sameKeyAs(key);
    // insert() reports false for a key already held, so auto-repeat stops here and adds nothing to
    // m_down. Keeping SDLK_UNKNOWN out matters because lookUp() returns it for every bad name:
    // once stored, it would make all unknown names read as held.
    if (key == SDLK_UNKNOWN || !m_held.insert(key).second) {
        return;
    }
    m_down.insert(key);
}

void Input::releaseKey(SDL_Keycode key) {
    key = sameKeyAs(key);
    if (m_held.erase(key) == 0) {
        return;
    }
    // The key's entry in m_down stays, so a press and release within one frame leave it in both
    // sets.
    m_up.insert(key);
}

void Input::pressKey(std::string_view name) {
    pressKey(lookUp(name));
}

void Input::releaseKey(std::string_view name) {
    releaseKey(lookUp(name));
}

bool Input::getKey(SDL_Keycode key) const {
    return m_held.contains(sameKeyAs(key));
}

bool Input::getKeyDown(SDL_Keycode key) const {
    return m_down.contains(sameKeyAs(key));
}

bool Input::getKeyUp(SDL_Keycode key) const {
    return m_up.contains(sameKeyAs(key));
}

bool Input::getKey(std::string_view name) const {
    return getKey(lookUp(name));
}

bool Input::getKeyDown(std::string_view name) const {
    return getKeyDown(lookUp(name));
}

bool Input::getKeyUp(std::string_view name) const {
    return getKeyUp(lookUp(name));
}

bool Input::backPressed() const {
    return getKeyDown(SDLK_ESCAPE);
}

SDL_Keycode Input::keyFromName(std::string_view name) {
    // SDL wants a terminated string; its table is static, so no SDL_Init is needed.
    const std::string terminated(name);
    return SDL_GetKeyFromName(terminated.c_str());
}

std::string Input::keyName(SDL_Keycode key) {
    return SDL_GetKeyName(key);
}

SDL_Keycode Input::lookUp(std::string_view name) const {
    const SDL_Keycode key = keyFromName(name);
    // Game code asks every frame, so a misspelt name would flood the log: say it once.
    if (key == SDLK_UNKNOWN && m_reportedNames.emplace(name).second) {
        log().warn("input: no key is called '{}'", printableForLog(name));
    }
    return key;
}

// --- game controller ---

void Input::setControllerAxis(int axis, float value) {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) {
        log().warn("input: controller axis {} does not exist; ignored", axis);
        return;
    }
    // std::clamp() would let NaN through, since comparisons with NaN are false, and readers would
    // get it back.
    if (!std::isfinite(value)) {
        log().warn("input: controller axis {} got a non-finite value; ignored", axis);
        return;
    }
    m_axes[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

float Input::controllerAxis(int axis) const {
    return (axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX) ? m_axes[static_cast<std::size_t>(axis)] : 0.0f;
}

void Input::setControllerButton(int button, bool pressed) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) {
        log().warn("input: controller button {} does not exist; ignored", button);
        return;
    }
    m_buttons[static_cast<std::size_t>(button)] = pressed;
}

bool Input::controllerButton(int button) const {
    return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX && m_buttons[static_cast<std::size_t>(button)];
}

// --- touches and mouse ---

void Input::touchDown(int id, glm::vec2 position) {
    // finish() has to come before push_back(), which may reallocate m_touches and leave `old`
    // dangling. Two records can then share the id until the old one is dropped; liveTouch() finds
    // only the new one.
    if (TouchRecord* old = liveTouch(id)) {
        log().debug("input: touch {} went down twice; the first is canceled", id);
        finish(*old, TouchPhase::Canceled);
    }
    m_touches.push_back({Touch{id, position, TouchPhase::Began}, std::nullopt});
}

void Input::touchMove(int id, glm::vec2 position) {
    TouchRecord* record = liveTouch(id);
    if (record == nullptr) {
        log().debug("input: touch {} moved but is not down; ignored", id);
        return;
    }
    record->touch.position = position;
    // A touch keeps Began until game code has seen it, however far it moved.
    if (record->touch.phase != TouchPhase::Began) {
        record->touch.phase = TouchPhase::Moved;
    }
}

void Input::touchUp(int id, glm::vec2 position) {
    TouchRecord* record = liveTouch(id);
    if (record == nullptr) {
        log().debug("input: touch {} lifted but is not down; ignored", id);
        return;
    }
    // Set before finishing, so the lift position is reported even for a tap whose phase still
    // reads Began.
    record->touch.position = position;
    finish(*record, TouchPhase::Ended);
}

void Input::touchCancel(int id) {
    if (TouchRecord* record = liveTouch(id)) {
        finish(*record, TouchPhase::Canceled);
    }
}

std::vector<Touch> Input::touches() const {
    std::vector<Touch> out;
    out.reserve(m_touches.size());
    for (const TouchRecord& record : m_touches) {
        out.push_back(record.touch);
    }
    return out;
}

int Input::touchCount() const {
    return static_cast<int>(m_touches.size());
}

void Input::mouseMove(glm::vec2 position) {
    m_mousePosition = position;
    if (m_mouseHeld) {
        touchMove(kMouseTouchId, position);
    }
}

void Input::mouseButtonDown(glm::vec2 position) {
    m_mousePosition = position;
    // A repeated down would otherwise make touchDown() cancel touch 0 and begin another.
    if (m_mouseHeld) {
        return;
    }
    m_mouseHeld = true;
    touchDown(kMouseTouchId, position);
}

void Input::mouseButtonUp(glm::vec2 position) {
    m_mousePosition = position;
    // After releaseAll() the flag is already clear, so a late button up updates only the mouse
    // position.
    if (!m_mouseHeld) {
        return;
    }
    m_mouseHeld = false;
    touchUp(kMouseTouchId, position);
}

glm::vec2 Input::mousePosition() const {
    return m_mousePosition;
}

// Finds the record that is still down under `id`. A record with pendingEnd counts as lifted
// although its phase still reads Began, which lets the id be used again in the same frame. The
// pointer holds only until m_touches is next changed.
Input::TouchRecord* Input::liveTouch(int id) {
    for (TouchRecord& record : m_touches) {
        const TouchPhase phase = record.touch.phase;
        if (record.touch.id == id && !record.pendingEnd && phase != TouchPhase::Ended &&
            phase != TouchPhase::Canceled) {
            return &record;
        }
    }
    return nullptr;
}

// Ends a touch without hiding its start. For a down and up in frame 1, the phase stays Began and
// pendingEnd becomes Ended; endFrame() then writes Ended for frame 2 to read, and the endFrame()
// after that drops the record. A touch past Began takes the final phase at once.
void Input::finish(TouchRecord& record, TouchPhase phase) {
    if (record.touch.phase == TouchPhase::Began) {
        record.pendingEnd = phase;
    } else {
        record.touch.phase = phase;
    }
}

// --- accelerometer ---

void Input::setAcceleration(glm::vec3 acceleration) {
    if (!std::isfinite(acceleration.x) || !std::isfinite(acceleration.y) || !std::isfinite(acceleration.z)) {
        log().warn("input: non-finite accelerometer reading; ignored");
        return;
    }
    m_acceleration = acceleration;
}

glm::vec3 Input::acceleration() const {
    return m_acceleration;
}

// --- frame ---

void Input::endFrame() {
    m_down.clear();
    m_up.clear();
    // Erasing must precede the loop below: the loop turns pendingEnd into a final phase, and
    // erasing afterwards would drop that touch before game code saw it.
    std::erase_if(m_touches, [](const TouchRecord& record) {
        return record.touch.phase == TouchPhase::Ended || record.touch.phase == TouchPhase::Canceled;
    });
    for (TouchRecord& record : m_touches) {
        if (record.pendingEnd) {
            record.touch.phase = *record.pendingEnd;
            record.pendingEnd.reset();
        } else {
            record.touch.phase = TouchPhase::Stationary;
        }
    }
}

void Input::releaseAll() {
    // Copy first: releaseKey() erases from the set being walked.
    const std::vector<SDL_Keycode> held(m_held.begin(), m_held.end());
    for (SDL_Keycode key : held) {
        releaseKey(key);
    }
    for (TouchRecord& record : m_touches) {
        const TouchPhase phase = record.touch.phase;
        // A touch that has already lifted keeps its Ended instead of being overwritten with
        // Canceled.
        if (!record.pendingEnd && phase != TouchPhase::Ended && phase != TouchPhase::Canceled) {
            finish(record, TouchPhase::Canceled);
        }
    }
    // The loop above has already canceled touch 0, so only the flag is left to clear.
    m_mouseHeld = false;
    m_axes.fill(0.0f);
    m_buttons.fill(false);
}

// Unlike releaseAll(), this reports no key ups or canceled touches. It also empties
// m_reportedNames, so unknown names are logged afresh.
void Input::reset() {
    *this = Input();
}

} // namespace engine
