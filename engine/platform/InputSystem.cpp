/*
 * Forwards the world's end-of-frame call to the process-wide Input::current().
 */
#include "engine/platform/InputSystem.h"

#include "engine/platform/Input.h"

namespace engine {

void InputSystem::endFrame(World&) {
    Input::current().endFrame();
}

} // namespace engine
