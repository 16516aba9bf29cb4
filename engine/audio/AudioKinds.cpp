/*
 * Adds the audio types to the TypeRegistry in one call, to be made before anything looks them up
 * there.
 */
#include "engine/audio/AudioKinds.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "engine/core/Reflection.h"

namespace engine {

void registerAudioKinds() {
    TypeRegistry::add(AudioListener::staticType());
    TypeRegistry::add(AudioSource::staticType());
    TypeRegistry::add(EngineSound::staticType());
}

} // namespace engine
