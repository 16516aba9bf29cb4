#include "game/settings/VT_GraphicSetting.h"

namespace game {

// Every field and operation is the main panel's, found through it by name.
ENGINE_REFLECT(VT_GraphicSetting) {}

void VT_GraphicSetting::loadsound(float a) {
    if (a >= 1.0f) {
        activatesound();
    } else if (a == 0.0f) {
        disactivatesound();
    }
}

} // namespace game
