#pragma once
// Hides its object a few seconds of scaled time after it was shown (banners such as the police
// takedown notice).
#include "engine/core/Component.h"

namespace game {

class AutoHide : public engine::Component {
    ENGINE_COMPONENT(AutoHide, engine::Component)
public:
    float seconds = 2.0f; ///< how long the object stays up

    /// Every showing starts the wait afresh.
    void onEnable() override;

private:
    void hide();
};

} // namespace game
