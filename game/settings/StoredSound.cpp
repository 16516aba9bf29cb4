/*
 * Applies the stored sound flag to the listener volume once, at start.
 */
#include "game/settings/StoredSound.h"

#include "engine/audio/AudioListener.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"

namespace game {

ENGINE_REFLECT(StoredSound) {}

void StoredSound::start() {
    if (!engine::Preferences::hasKey(keys::sound)) {
        return;
    }
    const int stored = engine::Preferences::getInt(keys::sound, 1);
    // The stored number is cast straight to a volume, so without this check a 5 would become 5.0.
    if (stored == 0 || stored == 1) {
        engine::AudioListener::setVolume(static_cast<float>(stored));
    }
}

} // namespace game
