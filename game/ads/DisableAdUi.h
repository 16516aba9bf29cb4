#pragma once
// Hides an advertisement's interface shortly after it appears.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

/// Each time its object is shown, waits 0.95 s of scaled time and then hides its own object.
class DisableAdUi : public engine::Component {
    ENGINE_COMPONENT(DisableAdUi, engine::Component)
public:
    /// Seconds of scaled time before the object hides itself.
    static constexpr float kDelay = 0.95f;

    void onEnable() override;

private:
    engine::Routine hideLater();
};

} // namespace game
