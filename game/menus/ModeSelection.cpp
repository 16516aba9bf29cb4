/*
 * Keeps one of the mode buttons highlighted and passes the choice to the level selection. The
 * three button operations and start all go through choose, which moves the highlight, records the
 * index and hands over the mode number. Buttons count from 0 and modes from 1, the numbering that
 * VT_LevelSelection::playMode switches on.
 */
#include "game/menus/ModeSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/menus/VT_LevelSelection.h"

namespace game {
namespace {

const bool kResetRegistered = [] {
    // The static reference would otherwise carry over a process-state reset.
    engine::ProcessState::onReset([] { ModeSelection::instance = nullptr; });
    return true;
}();

/// Child of a mode button that holds its highlight.
constexpr size_t kHighlightChild = 1;

} // namespace

engine::Ref<ModeSelection> ModeSelection::instance;

ENGINE_REFLECT(ModeSelection) {
    r.staticField("instance", &ModeSelection::instance);
    r.field("mode", &ModeSelection::mode);
    r.field("currentmode", &ModeSelection::currentmode);
    r.op("mode1", &ModeSelection::mode1);
    r.op("mode2", &ModeSelection::mode2);
    r.op("mode3", &ModeSelection::mode3);
}

void ModeSelection::start() {
    instance = this;
    choose(0);
}

void ModeSelection::mode1() {
    choose(0);
}

void ModeSelection::mode2() {
    choose(1);
}

void ModeSelection::mode3() {
    choose(2);
}

void ModeSelection::choose(int index) {
    // The old highlight goes off first, so choosing the current button again still ends with it
    // lit.
    setHighlight(currentmode, false);
    setHighlight(index, true);
    currentmode = index;
    if (VT_LevelSelection* screen = VT_LevelSelection::instance.get()) {
        // Button 1, for example, is handed over as mode 2.
        screen->currentmode = index + 1;
    } else {
        engine::log().warn("mode selection: no level selection in the scene to take mode {}", index + 1);
    }
}

void ModeSelection::setHighlight(int index, bool shown) {
    // currentmode can be set through reflection and the list may be short or have gaps, so the
    // index is checked before use.
    if (index < 0 || index >= static_cast<int>(mode.size()) || !mode[index]) {
        return;
    }
    engine::GameObject* button = mode[index].get();
    if (button->childCount() > kHighlightChild) {
        button->child(kHighlightChild)->setActive(shown);
    }
}

} // namespace game
