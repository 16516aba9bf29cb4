#pragma once
// The hooks by which a subsystem takes part in the world's frame.

namespace engine {

class GameObject;
class World;

/// A subsystem that takes part in the frame (physics, rendering, audio, the preference store, the
/// platform's event queue). Hooks run on the main thread at the points of World::frame named below.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Step 1: drain platform events (input, finished requests, ad callbacks).
    virtual void beginFrame(World&) {}
    /// Step 2, once per fixed step after the components' fixedUpdate: advance the simulation by
    /// `dt` seconds and deliver its events.
    virtual void fixedStep(World&, float dt) { (void)dt; }
    /// Step 6, after the late frame calls: draw.
    virtual void render(World&) {}
    /// Step 7, after destruction and scene changes: hand over what the frame changed.
    virtual void endFrame(World&) {}
    /// An object is about to be freed (its components already had onDestroy).
    virtual void objectDestroyed(World&, GameObject&) {}
};

} // namespace engine
