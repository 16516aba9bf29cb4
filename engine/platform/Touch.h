#pragma once
// One finger (or the mouse) on the screen, as Input reports it for the current frame.
#include <glm/glm.hpp>

namespace engine {

/// Where a touch is in its life, as of the current frame.
enum class TouchPhase {
    Began,      ///< the finger went down since the last frame
    Moved,      ///< the finger moved since the last frame
    Stationary, ///< the finger is down and has not moved since the last frame
    Ended,      ///< the finger lifted; reported for this one frame, then the touch is gone
    Canceled,   ///< the system took the touch away (focus lost, duplicate down); gone after this frame
};

/// A touch as game code sees it during one frame.
struct Touch {
    int id = 0;            ///< stable for the life of the touch; 0 is the mouse (Input::kMouseTouchId)
    glm::vec2 position{0}; ///< canvas pixels (the window code converts from window coordinates)
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
