/*
 * Lets frame time alone move the voices on, without any output.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

void SilentBackend::frameDone(AudioMixer& mixer, double realSeconds) {
    mixer.advance(realSeconds);
}

} // namespace engine
