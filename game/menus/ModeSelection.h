#pragma once
// The mode chooser of the template level selection: three mode buttons, one highlighted.
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// Highlights one mode button (child 1 of each is its highlight) and tells the live VT_LevelSelection
/// which mode is current; the level selection's play button stores it.
class ModeSelection : public engine::Component {
    ENGINE_COMPONENT(ModeSelection, engine::Component)

    /// The live chooser: the last one started, or null.
    static engine::Ref<ModeSelection> instance;

    std::vector<engine::Ref<engine::GameObject>> mode; ///< the mode buttons: stunt, drift, endless
    int currentmode = 0;                               ///< index of the highlighted button, 0..2

    /// Becomes instance and highlights the first button (mode 1).
    void start() override;
    /// Stunt levels: button 0, mode 1.
    void mode1();
    /// Drift free ride: button 1, mode 2.
    void mode2();
    /// Endless run: button 2, mode 3.
    void mode3();

private:
    void choose(int index);
    void setHighlight(int index, bool shown);
};

} // namespace game
