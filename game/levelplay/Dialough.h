#pragma once
// The mission briefing box: types its message out one character at a time in scaled game time.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class Dialough : public engine::Component {
    ENGINE_COMPONENT(Dialough, engine::Component)

    float TimePause = 0.0001f;             ///< seconds after each typed character (one frame at the default)
    std::string Complete_Text;             ///< the text typed so far
    std::vector<char> CharText;            ///< the message being typed
    engine::Ref<engine::Text> DlgBar_Text; ///< where the message shows

    /// Types `messege` into DlgBar_Text from empty: one character, then one pause, for each
    /// character, and a last pause after the final one. A message already being typed is dropped.
    void ShowDlgBar(std::string messege);

private:
    engine::Routine typeText();
    std::string charText() const { return {CharText.begin(), CharText.end()}; }
    void setCharText(std::string text) { CharText.assign(text.begin(), text.end()); }
};

} // namespace game
