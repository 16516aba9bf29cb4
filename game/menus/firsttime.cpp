/*
 * Runs one-time setup behind a stored flag that start reads first and writes last.
 */
#include "game/menus/firsttime.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "game/state/Keys.h"

namespace game {

ENGINE_REFLECT(firsttime) {
    r.field("privacypolicy", &firsttime::privacypolicy);
    r.field("camerascript", &firsttime::camerascript);
    r.op("play", &firsttime::play);
    r.op("back", &firsttime::back);
}

void firsttime::start() {
    if (engine::Preferences::getInt(keys::firstrun, 0) == 1) {
        return;
    }
    // Stored explicitly so that readers find 1 instead of their own fallback, such as the 0 used
    // in graphics_chnager::start.
    engine::Preferences::setInt(keys::sound, 1);
    if (privacypolicy) {
        privacypolicy->setActive(true);
    }
    engine::Preferences::setInt(keys::firstrun, 1);
}

} // namespace game
