/*
 * Makes shared clips from sample buffers, refusing empty ones with a null.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate,
                                                  std::vector<float> samples) {
    if (samples.empty()) {
        log().warn("audio: clip '{}' has no samples", name);
        return nullptr;
    }
    // A rate below 1 is raised to 1, so length() never divides by zero.
    return std::make_shared<AudioClip>(std::move(name), std::max(1, sampleRate), std::move(samples));
}

} // namespace engine
