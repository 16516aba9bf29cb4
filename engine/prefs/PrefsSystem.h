#pragma once
// Hands each frame's preference changes to the store at the end of the frame.
#include "engine/core/World.h"

namespace engine {

class PreferenceStore;

/// The frame hook of the preference store: at step 7 of every frame it calls store.endFrame(), so
/// all writes of one frame reach the disk together. Does not own the store.
class PrefsSystem final : public WorldSystem {
public:
    explicit PrefsSystem(PreferenceStore& store) : m_store(store) {}
    void endFrame(World&) override;

private:
    PreferenceStore& m_store;
};

} // namespace engine
