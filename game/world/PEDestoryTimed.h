#pragma once
// Placed on effect objects by level designers; it carries no behaviour.
#include "engine/core/Component.h"

namespace game {

class PEDestoryTimed : public engine::Component {
    ENGINE_COMPONENT(PEDestoryTimed, engine::Component)
};

} // namespace game
