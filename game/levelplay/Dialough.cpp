/*
 * Types a message by growing one string and copying it to the text box after each character, in a
 * routine that a new message stops and starts again.
 */
#include "game/levelplay/Dialough.h"

#include "game/levelplay/Links.h"

namespace game {
namespace {
constexpr const char* kTyping = "typeText";
} // namespace

ENGINE_REFLECT(Dialough) {
    r.field("TimePause", &Dialough::TimePause);
    r.field("Complete_Text", &Dialough::Complete_Text);
    r.property("CharText", &Dialough::charText, &Dialough::setCharText);
    r.field("DlgBar_Text", &Dialough::DlgBar_Text);
    r.op("ShowDlgBar", &Dialough::ShowDlgBar);
}

void Dialough::ShowDlgBar(std::string messege) {
    // Two typing routines would interleave their characters into one garbled line.
    stopRoutine(kTyping);
    CharText.assign(messege.begin(), messege.end());
    Complete_Text.clear();
    // Without a text box the message is stored but no typing starts.
    if (!DlgBar_Text) {
        links::reportMissing(*this, "DlgBar_Text");
        return;
    }
    DlgBar_Text->text.clear();
    DlgBar_Text->setEnabled(true);
    startRoutine(kTyping, typeText());
}

engine::Routine Dialough::typeText() {
    // The bound is inclusive, so one extra pass only waits: "Hi" types H, types i, then pauses a
    // third time with no character left.
    for (size_t i = 0; i <= CharText.size(); ++i) {
        if (i < CharText.size()) {
            Complete_Text += CharText[i];
            if (DlgBar_Text) {
                DlgBar_Text->text = Complete_Text;
            }
        }
        co_await engine::wait_seconds(TimePause);
    }
}

} // namespace game
