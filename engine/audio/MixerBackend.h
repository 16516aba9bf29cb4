#pragma once
// Sound through SDL_mixer's device: it opens the device and hands us its stream to fill.
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <vector>

namespace engine {

/// The device output. open() fails (null, with the reason) when there is no device.
class MixerBackend final : public AudioBackend {
public:
    /// Opens SDL's default audio driver at 44.1 kHz and starts pulling from `mixer`, which must
    /// outlive the backend. Null with `error` filled when no device can be opened.
    static std::unique_ptr<MixerBackend> open(AudioMixer& mixer, std::string& error);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    std::string name() const override { return "sdl-mixer"; }
    bool silent() const override { return false; }
    void frameDone(AudioMixer&, double) override {}

private:
    MixerBackend() = default;
    static void fill(void* self, unsigned char* stream, int bytes);

    AudioMixer* m_mixer = nullptr;
    int m_channels = 2;
    std::vector<float> m_scratch;
};

} // namespace engine
