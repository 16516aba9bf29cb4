#pragma once
// The speed-camera photo: puts its object in front of the player's car, looking back at it, every
// frame it is shown. It does not ease, so it works while the game is frozen for the photo.
#include "engine/core/Component.h"

namespace game {

class PhotoCamera : public engine::Component {
    ENGINE_COMPONENT(PhotoCamera, engine::Component)
public:
    float distance = 7.0f;   ///< metres ahead of the car
    float height = 1.4f;     ///< metres above it
    float lookHeight = 0.8f; ///< the height on the car it looks at

    void onEnable() override { place(); }
    void lateUpdate() override { place(); }

private:
    void place();
};

} // namespace game
