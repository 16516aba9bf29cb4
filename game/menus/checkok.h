#pragma once
// The consent toggle: the accept button works only while it is on, and acceptance is remembered.
#include "engine/core/Component.h"

namespace game {

/// Sits on an object with a Toggle. When it starts with "accepted" = 1 it switches the toggle on;
/// every frame, toggle on stores "accepted" = 1 and makes button1's button interactable, toggle off
/// makes it not interactable ("accepted" stays as it was).
class checkok : public engine::Component {
    ENGINE_COMPONENT(checkok, engine::Component)

    engine::Ref<engine::GameObject> button1; ///< carries the accept button

    void start() override;
    void update() override;
};

} // namespace game
