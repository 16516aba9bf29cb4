#pragma once
// An in-scene splash panel: shown for 2 s, then it gives way to the menu it covers.
#include "engine/core/Component.h"

namespace game {

/// When it starts and `start` is set: after 2 s of scaled time shows mainMenu and hides its own
/// object. With `start` clear it does nothing.
class splashScreen : public engine::Component {
    ENGINE_COMPONENT(splashScreen, engine::Component)

    engine::Ref<engine::GameObject> mainMenu; ///< shown after the splash
    /// The scene's "start" switch (registered as `start`; the C++ name differs only because the
    /// start hook already holds that name).
    bool startSplash = false;

    void start() override;

private:
    engine::Routine splash();
};

} // namespace game
