#pragma once
// The back key of the template level selection, and the level list's own back button.
#include "engine/core/Component.h"
#include "game/menus/VT_LevelSelection.h"

namespace game {

/// One step back on the level selection screen, for the back key (Escape on the desktop, a phone's
/// back button) and the level list's back button: from the level list to the mode panel, from the
/// mode panel out of the screen (the screen's BackBtn). While either loading picture is up a scene
/// is on its way and the step does nothing.
class LevelScreenBackKey : public engine::Component {
    ENGINE_COMPONENT(LevelScreenBackKey, engine::Component)

    engine::Ref<VT_LevelSelection> screen; ///< the screen whose panels it steps through

    /// Takes the step when the back key went down this frame.
    void update() override;
    /// The step itself; nothing without a screen.
    void back();
};

} // namespace game
