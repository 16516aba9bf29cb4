/*
 * Swaps a button's two pictures on press and release. Both handlers go through pressed, which sets
 * the object's own Image and its first child to opposite states.
 */
#include "game/menus/buttonsanim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_REFLECT(buttonsanim) {
    r.op("mousedown", &buttonsanim::mousedown);
    r.op("mousup", &buttonsanim::mousup);
}

void buttonsanim::mousedown() {
    pressed(true);
}

void buttonsanim::mousup() {
    pressed(false);
}

void buttonsanim::pressed(bool down) {
    if (engine::Image* image = gameObject().getComponent<engine::Image>()) {
        image->setEnabled(!down);
    }
    // The Image was already toggled above, so a childless button still loses and regains its own
    // picture.
    if (gameObject().childCount() == 0) {
        engine::log().warn("buttonsanim on '{}' has no pressed picture (first child)", gameObject().path());
        return;
    }
    gameObject().child(0)->setActive(down);
}

} // namespace game
