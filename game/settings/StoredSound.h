#pragma once
// Puts the player's stored sound choice into effect at launch.
#include "engine/core/Component.h"

namespace game {

/// When it starts: "sound" = 0 sets the master volume to 0 and 1 sets it to 1; a missing key (or any
/// other value) leaves the volume as it is. The settings panel turns sound on again by itself when
/// the stored value is 1, but leaves the volume alone when it is 0; this closes that gap so that a
/// player who switched sound off is not greeted by sound on the next launch.
class StoredSound : public engine::Component {
    ENGINE_COMPONENT(StoredSound, engine::Component)

    void start() override;
};

} // namespace game
