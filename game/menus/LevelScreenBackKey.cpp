/*
 * Gives the back key and a back button one shared step, which picks its way from whichever panels
 * of the level selection screen are active. It keeps no record of the current panel, so changes
 * made elsewhere are followed too.
 */
#include "game/menus/LevelScreenBackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace game {

namespace {

bool shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeSelf();
}

} // namespace

ENGINE_REFLECT(LevelScreenBackKey) {
    r.field("screen", &LevelScreenBackKey::screen);
    r.op("back", &LevelScreenBackKey::back);
}

void LevelScreenBackKey::update() {
    if (engine::Input::current().backPressed()) {
        back();
    }
}

void LevelScreenBackKey::back() {
    VT_LevelSelection* s = screen.get();
    if (s == nullptr) {
        engine::log().warn("level screen back: no level selection to step back in");
        return;
    }
    // A drive or the previous screen is loading: going back now would start a second load.
    if (shown(s->LoadingScreen) || shown(s->loadingscreen1)) {
        return;
    }
    // Checked before leaving, so BackBtn runs only once the level list is hidden.
    if (shown(s->LevelSelection)) {
        s->LevelSelection->setActive(false);
        if (s->ModeSelection) {
            s->ModeSelection->setActive(true);
        }
        return;
    }
    s->BackBtn();
}

} // namespace game
