#include "scenes/VtGameplayHud.h"

#include "engine/core/World.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/MobileControls.h"
#include "game/levelplay/TestDriveClock.h"
#include "game/levelplay/VtPauseMenu.h"
#include "game/world/VtStuntRun.h"
#include "scenes/MenuStyle.h"
#include "scenes/VtGameplayWorld.h"

#include <string>

namespace scenes::vtplay {

using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::TextAlign;
namespace st = style;

namespace {

/// Draw order of the panels, and of the pause panel above them (the ad overlay stays above both).
constexpr int kHudSortOrder = 5;
constexpr int kPanelsSortOrder = 20;
constexpr int kPauseSortOrder = kPanelsSortOrder + 1;

template <class C> std::function<void()> call(Ref<C> component, void (C::*op)()) {
    return [component, op] {
        if (component) {
            (component.get()->*op)();
        }
    };
}

std::string caption(const Parts& p) {
    switch (p.mode) {
    case DriveMode::StuntLevels:
        return "STUNT LEVEL " + std::to_string(p.level + 1);
    case DriveMode::DriftFreeRide:
        return "DRIFT FREE RIDE";
    case DriveMode::EndlessRun:
        return "ENDLESS RUN";
    case DriveMode::TestDrive:
        return "TEST DRIVE";
    }
    return {};
}

} // namespace

void buildDrivingScreen(Parts& p) {
    engine::World& w = *p.world;
    p.controls = engine::MobileControls::build(w);
    engine::Canvas* hud = engine::makeCanvas(w, "VtGameplayHUD", kHudSortOrder);
    p.drivingUi = engine::makeUiObject(w, hud, "DrivingUI");
    GameObject* ui = p.drivingUi;

    // Wired to the controller's pause when the panels are built.
    st::button(w, ui, "Pause", {20, 20, 76, 76}, "II", st::kSlate, {}, 34);
    engine::Image* mode = st::card(w, ui, "Mode", {110, 28, 330, 60}, {0.0f, 0.0f, 0.0f, 0.55f});
    mode->raycastTarget = false;
    st::heading(w, mode, "Caption", {0, 6, 330, 48}, caption(p), 30, st::kOrange, TextAlign::Center);

    st::coinPill(w, ui, {1016, 20, 244, 60});
    engine::Image* meter = st::card(w, ui, "Speedometer", {1096, 92, 164, 96}, {0.0f, 0.0f, 0.0f, 0.55f});
    meter->raycastTarget = false;
    p.speed = st::heading(w, meter, "Speed", {0, 4, 164, 60}, "0", 52, engine::kWhite, TextAlign::Center);
    st::body(w, meter, "Unit", {0, 60, 164, 30}, "KM/H", 20, st::kMuted, TextAlign::Center);

    if (p.mode == DriveMode::TestDrive) {
        engine::Image* clock =
            st::card(w, ui, "TestDriveClock", {540, 18, 200, 96}, {0.0f, 0.0f, 0.0f, 0.6f});
        clock->raycastTarget = false;
        st::body(w, clock, "Label", {0, 6, 200, 24}, "TEST DRIVE ENDS IN", 18, st::kMuted, TextAlign::Center);
        p.clockLabel =
            st::heading(w, clock, "Time", {0, 30, 200, 60}, "50", 52, st::kGold, TextAlign::Center);
    }
}

void buildPanels(Parts& p) {
    engine::World& w = *p.world;
    engine::Canvas* panels = engine::makeCanvas(w, "VtGameplayPanels", kPanelsSortOrder);
    const Ref<game::VtPauseMenu> pause(p.pause);

    p.pausePanel = engine::makeUiObject(w, panels, "Pause");
    st::dimmer(w, p.pausePanel, "Shade");
    engine::Image* card = st::card(w, p.pausePanel, "Card", {390, 130, 500, 380});
    st::heading(w, card, "Title", {0, 24, 500, 60}, "PAUSED", 54, engine::kWhite, TextAlign::Center);
    st::button(w, card, "Resume", {100, 110, 300, 70}, "RESUME", st::kOrange,
               call(pause, &game::VtPauseMenu::ResumeGame), 32, st::kInk);
    st::button(w, card, "Restart", {100, 196, 300, 60}, "RESTART", st::kBlue,
               call(pause, &game::VtPauseMenu::Restart), 28);
    st::button(w, card, "Menu", {100, 272, 300, 60}, "MAIN MENU", st::kSlate,
               call(pause, &game::VtPauseMenu::Menu), 28);
    // Above every other panel, so its shade keeps fingers off what it pauses.
    p.pausePanel->addComponent<engine::Canvas>()->sortOrder = kPauseSortOrder;
    p.pausePanel->setActive(false);
    if (GameObject* button = p.drivingUi->findChild("Pause")) {
        st::onTap(button->getComponent<engine::Button>(), call(pause, &game::VtPauseMenu::Pause));
    }

    if (!onCourse(p.mode) || p.car == nullptr) {
        return;
    }
    const Ref<game::VtStuntRun> run(p.car->getComponent<game::VtStuntRun>());
    p.completePanel = engine::makeUiObject(w, panels, "LevelComplete");
    st::dimmer(w, p.completePanel, "Shade");
    engine::Image* done = st::card(w, p.completePanel, "Card", {390, 150, 500, 340});
    st::heading(w, done, "Title", {0, 30, 500, 70}, "LEVEL COMPLETE", 52, st::kGold, TextAlign::Center);
    st::body(w, done, "Level", {0, 100, 500, 34}, caption(p), 24, st::kMuted, TextAlign::Center);
    engine::Button* next = st::button(w, done, "Next", {100, 160, 300, 70}, "NEXT LEVEL", st::kOrange,
                                      call(run, &game::VtStuntRun::NextLevel), 30, st::kInk);
    p.nextButton = &next->gameObject();
    st::button(w, done, "Menu", {100, 246, 300, 60}, "LEVELS", st::kSlate, call(run, &game::VtStuntRun::Menu),
               28);
    p.completePanel->setActive(false);

    p.failedPanel = engine::makeUiObject(w, panels, "LevelFailed");
    st::dimmer(w, p.failedPanel, "Shade");
    engine::Image* lost = st::card(w, p.failedPanel, "Card", {390, 150, 500, 340});
    st::heading(w, lost, "Title", {0, 30, 500, 70}, "LEVEL FAILED", 52, st::kRed, TextAlign::Center);
    st::body(w, lost, "Text", {0, 100, 500, 34}, "Off the course. Try it again!", 24, st::kMuted,
             TextAlign::Center);
    st::button(w, lost, "Retry", {100, 160, 300, 70}, "RETRY", st::kOrange,
               call(run, &game::VtStuntRun::Retry), 30, st::kInk);
    st::button(w, lost, "Menu", {100, 246, 300, 60}, "LEVELS", st::kSlate, call(run, &game::VtStuntRun::Menu),
               28);
    p.failedPanel->setActive(false);
}

} // namespace scenes::vtplay
