#pragma once
// The output used without a sound device: sounds play in time but are not heard.
#include "engine/audio/AudioBackend.h"

namespace engine {

/// Moves the mixer on by each frame's real duration, so one-shots end and isPlaying reads true
/// exactly as long as the sound would have lasted.
class SilentBackend final : public AudioBackend {
public:
    std::string name() const override { return "silent"; }
    bool silent() const override { return true; }
    void frameDone(AudioMixer& mixer, double realSeconds) override;
};

} // namespace engine
