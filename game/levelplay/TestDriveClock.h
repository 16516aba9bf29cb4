#pragma once
// The timed test drive of a garage car: a clock of scaled game time on screen, and the player's own
// car given back ("carnum" set to "precar") however the drive ends, so a test drive never costs
// the player the car they chose.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class TestDriveClock : public engine::Component {
    ENGINE_COMPONENT(TestDriveClock, engine::Component)

    float seconds = 50.0f;                          ///< length of the drive
    float remaining = 50.0f;                        ///< seconds left, game time (stops while paused)
    engine::Ref<engine::Text> label;                ///< the clock on screen, whole seconds
    std::string returnScene = "VT_PlayerSelection"; ///< opened through the loading screen at the end

    void onEnable() override;
    void update() override;
    /// Gives the car back, once: "carnum" becomes "precar" (car 0, always owned, when none is stored).
    void giveBack();
    /// The clock ran out: the car goes back and the garage opens through the loading screen.
    void timeUp();
    /// The drive starts over in this scene with the test car: the next unload keeps it.
    void keepCarForRestart();
    /// Leaving in any other way (the game closing included) gives the car back.
    void onDestroy() override;

    bool givenBack() const { return m_givenBack; }

private:
    void show();
    bool m_givenBack = false;
    bool m_keepCar = false;
    bool m_over = false;
};

} // namespace game
