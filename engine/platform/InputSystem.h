#pragma once
// Ends the input frame: keys pressed or released this frame stop reporting so after step 7.
#include "engine/core/World.h"

namespace engine {

/// Clears the per-frame input flags of Input::current() at the end of every frame.
class InputSystem final : public WorldSystem {
public:
    void endFrame(World&) override;
};

} // namespace engine
