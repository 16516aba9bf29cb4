#pragma once
// The ears of the game: the master volume and the global pause every sound obeys.
#include "engine/core/Component.h"

namespace engine {

/// Master volume and global pause, process-wide (a relaunch puts back volume 1, not paused). The
/// component itself marks the listening object (the camera) and holds no state. Thread-safe reads,
/// so the sound device's thread can use them.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener, Component)

public:
    /// Master volume 0..1 (values outside are clamped; NaN is logged and ignored).
    static float volume();
    static void setVolume(float v);
    /// While paused, no voice sounds or moves on; sources keep their place and resume on unpause.
    static bool pause();
    static void setPause(bool paused);
};

} // namespace engine
