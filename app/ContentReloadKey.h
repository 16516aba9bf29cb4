#pragma once
// The designers' reload key: F5 reads every content file again from disk and rebuilds the scene
// being played (the same mode and level, from the stored choices), without restarting the game.
#include "engine/core/WorldSystem.h"

namespace app {

/// Step 1 of the frame, after the window's events: on a press of F5, reloads the content files
/// (a file that now has problems keeps its last good content, logged) and reloads the active scene
/// at the end of the frame. Scripts press it with `press F5`.
class ContentReloadKey final : public engine::WorldSystem {
public:
    void beginFrame(engine::World& world) override;
};

} // namespace app
