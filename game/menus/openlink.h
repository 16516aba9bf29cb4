#pragma once
// A button target that opens a web address.
#include "engine/core/Component.h"

#include <string>

namespace game {

class openlink : public engine::Component {
    ENGINE_COMPONENT(openlink, engine::Component)

    /// Opens `link` in the system browser (a link the device refuses is logged, nothing opens).
    void open1link(const std::string& link);
};

} // namespace game
