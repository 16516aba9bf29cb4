#pragma once
// Holds the police siren's audio source for the scene; it does nothing by itself.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class Audio : public engine::Component {
    ENGINE_COMPONENT(Audio, engine::Component)

    engine::Ref<engine::AudioSource> police; ///< the siren's source
};

} // namespace game
