#pragma once
// The template screen set's settings panel: the same quality, steering and sound groups, keys and
// looks as the main game's panel.
#include "game/settings/graphics_chnager.h"

namespace game {

/// A graphics_chnager that, when it shows the stored sound setting, only shows it: with the sound on
/// it leaves the master volume where it is (the menu's volume slider owns it).
class VT_GraphicSetting : public graphics_chnager {
    ENGINE_COMPONENT(VT_GraphicSetting, graphics_chnager)

    /// a >= 1: the on look only; a = 0: the off look; other values nothing.
    void loadsound(float a) override;
};

} // namespace game
