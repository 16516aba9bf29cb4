#pragma once
// The pressed look of a button: its picture swapped for the pressed picture held in its first child.
#include "engine/core/Component.h"

namespace game {

class buttonsanim : public engine::Component {
    ENGINE_COMPONENT(buttonsanim, engine::Component)

    /// Pointer down: disables the Image on this object and shows the first child.
    void mousedown();
    /// Pointer up: enables the Image again and hides the first child.
    void mousup();

private:
    void pressed(bool down);
};

} // namespace game
