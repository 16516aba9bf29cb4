#pragma once
// A keyboard shortcut for on-screen buttons, so every screen of the driving scene plays with the
// keyboard too: a key press taps the first listed button that can act now (a shown, interactable
// one that no other widget covers), or, for a held binding, holds that button down while the key is
// held.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace game {

class KeyBinding : public engine::Component {
    ENGINE_COMPONENT(KeyBinding, engine::Component)
public:
    std::string key;                                  ///< SDL key name ("Escape", "Return", "Left Shift")
    std::vector<engine::Ref<engine::Button>> buttons; ///< in priority order
    bool hold = false;                                ///< press and release instead of a tap

    /// Runs every frame, also while the game is frozen at time scale 0.
    void update() override;
    void onDisable() override;

private:
    engine::Button* firstThatCanAct() const;
    /// True when a pointer on the button's centre would reach it (always, in a world without an
    /// interface router).
    bool uncovered(const engine::Button& button) const;
    engine::Ref<engine::Button> m_held; ///< the button a held key is holding
};

} // namespace game
