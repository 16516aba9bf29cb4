#pragma once
// Placed on props by level designers; it carries no behaviour.
#include "engine/core/Component.h"

namespace game {

class Scale : public engine::Component {
    ENGINE_COMPONENT(Scale, engine::Component)
};

} // namespace game
