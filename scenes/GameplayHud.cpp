#include "scenes/GameplayHud.h"

#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/MobileControls.h"
#include "game/levelplay/Countdown_Timer.h"
#include "game/levelplay/Dialough.h"
#include "game/levelplay/Gamplay.h"
#include "game/levelplay/StartCountdown.h"
#include "game/levelplay/noscontroller.h"
#include "game/state/Coin_Amount.h"
#include "game/world/AutoHide.h"
#include "game/world/MiniMap.h"
#include "game/world/Missions_Trigger.h"
#include "game/world/PoliceStars.h"
#include "game/world/ScreenMarker.h"
#include "game/world/SpeedCamera.h"
#include "game/world/SpeedCapture.h"
#include "game/world/TextWrap.h"
#include "scenes/ButtonCalls.h"
#include "scenes/MenuStyle.h"
#include "scenes/StarPicture.h"

namespace scenes::gameplay {

using engine::GameObject;
using engine::Ref;
using engine::TextAlign;
using engine::Vec4;
namespace st = style;

namespace {

/// Draw order of the driving scene's panels, and of the pause panel above them (the ad overlay
/// stays above both).
constexpr int kPanelsSortOrder = 20;
constexpr int kPauseSortOrder = kPanelsSortOrder + 1;

// Where the notices stand, clear of the speedometer and NITRO down the right edge, of the radar
// and the steering down the left, and of each other: one may still be up when the next comes
// (TOO SLOW while the car reaches the mission circle, the photo of the camera after).
constexpr engine::Rect kSlowCard{390, 100, 500, 96};
constexpr engine::Rect kOfferCard{390, 206, 500, 170};
constexpr engine::Rect kPhotoCard{450, 386, 380, 236};
constexpr engine::Rect kToastCard{896, 96, 190, 48};

std::function<void()> setShown(GameObject* o, bool shown) {
    return [r = Ref<GameObject>(o), shown] {
        if (r) {
            r->setActive(shown);
        }
    };
}

/// Police marks a radar has: the nearest police cars beyond these go unmarked.
constexpr int kRadarPoliceMarks = 6;

/// A round radar: a dark disc with the player's dot, a mark per police car near the player, and
/// optionally a thief's and a goal's.
GameObject* radar(engine::World& w, GameObject* parent, const std::string& name, const engine::Rect& r,
                  game::Missions_Trigger* mission, GameObject* goal, Vec4 goalColour) {
    engine::Image* disc = engine::makePanel(w, parent, name, r, {0.05f, 0.08f, 0.12f, 0.78f});
    disc->cornerRadius = r.w * 0.5f;
    disc->raycastTarget = false;
    // Roads of the grid as faint lines.
    for (int k = 0; k < 5; ++k) {
        const float t = (static_cast<float>(k) + 0.5f) / 5.0f * 0.96f + 0.02f;
        engine::makePanel(w, disc, "Road", {t * r.w - 1.0f, 8.0f, 2.0f, r.h - 16.0f}, {1, 1, 1, 0.12f})
            ->raycastTarget = false;
        engine::makePanel(w, disc, "Road", {8.0f, t * r.h - 1.0f, r.w - 16.0f, 2.0f}, {1, 1, 1, 0.12f})
            ->raycastTarget = false;
    }
    auto* map = disc->gameObject().addComponent<game::MiniMap>();
    map->worldMin = {-264.0f, -264.0f};
    map->worldMax = {264.0f, 264.0f};
    auto dot = [&](const char* n, Vec4 c, float size) {
        engine::Image* d = engine::makePanel(w, disc, n, {0, 0, size, size}, c);
        d->cornerRadius = size * 0.5f;
        d->raycastTarget = false;
        return &d->gameObject();
    };
    if (goal) {
        map->goalDot = dot("Goal", goalColour, 14.0f);
        map->goal = goal;
    }
    if (mission) {
        map->thiefDot = dot("Thief", {1.0f, 0.25f, 0.2f, 1.0f}, 12.0f);
        map->mission = mission;
    }
    // Police: a blue square with a red middle (the light bar), so they read apart from the
    // round dots of the player, the thief and the goal.
    for (int k = 0; k < kRadarPoliceMarks; ++k) {
        engine::Image* mark = engine::makePanel(w, disc, "Police " + std::to_string(k), {0, 0, 12, 12},
                                                {0.2f, 0.4f, 1.0f, 1.0f});
        mark->cornerRadius = 2.0f;
        mark->raycastTarget = false;
        engine::makePanel(w, mark, "Bar", {3, 3, 6, 6}, {1.0f, 0.15f, 0.15f, 1.0f})->raycastTarget = false;
        mark->gameObject().setActive(false);
        map->policeDots.emplace_back(&mark->gameObject());
    }
    map->playerDot = dot("You", {0.3f, 0.8f, 1.0f, 1.0f}, 12.0f);
    return &disc->gameObject();
}

} // namespace

void buildDrivingScreen(Parts& p) {
    engine::World& w = *p.world;
    p.controls = engine::MobileControls::build(w);
    p.controls->gameObject().setActive(false); // the opening shows the canvas after 4 s
    // The controls themselves in a group of their own inside the canvas: a stunt level's countdown
    // holds them back while the opening shows the canvas.
    GameObject* canvas = &p.controls->gameObject();
    p.controlPad = engine::makeUiObject(w, canvas, "Pad");
    const std::vector<GameObject*> widgets = canvas->children();
    for (GameObject* widget : widgets) {
        if (widget != p.controlPad) {
            widget->setParent(p.controlPad, false);
        }
    }

    p.hud = engine::makeCanvas(w, "GameplayHUD", 5);
    p.markers = engine::makeUiObject(w, p.hud, "Markers");
    p.drivingUi = engine::makeUiObject(w, p.hud, "DrivingUI");
    GameObject* ui = p.drivingUi;

    // ---- top left: pause and sound ----
    st::button(w, ui, "Pause", {20, 20, 76, 76}, "II", st::kSlate, call(p.gamplay, &game::Gamplay::Pause),
               34);
    engine::Button* soundOn = st::button(w, ui, "SoundOn", {106, 20, 76, 76}, "SND", st::kBlue, {}, 24);
    engine::Button* soundOff = st::button(w, ui, "SoundOff", {106, 20, 76, 76}, "MUTE", st::kRed, {}, 22);
    p.soundOn = &soundOn->gameObject();
    p.soundOff = &soundOff->gameObject();
    st::onTap(soundOn, [g = Ref<game::Gamplay>(p.gamplay), on = Ref<GameObject>(p.soundOn),
                        off = Ref<GameObject>(p.soundOff)] {
        if (g) {
            g->Voulme();
            on->setActive(false);
            off->setActive(true);
        }
    });
    st::onTap(soundOff, [g = Ref<game::Gamplay>(p.gamplay), on = Ref<GameObject>(p.soundOn),
                         off = Ref<GameObject>(p.soundOff)] {
        if (g) {
            g->Voulme();
            off->setActive(false);
            on->setActive(true);
        }
    });
    p.soundOff->setActive(false);

    // ---- top right: cash and the speedometer ----
    engine::Text* cash = st::cashPill(w, ui, "Cash", {1016, 20, 244, 60});
    p.cashPill = cash->gameObject().parent();
    cash->gameObject().addComponent<game::Coin_Amount>()->CashAmount = cash;
    engine::Image* meter = st::card(w, ui, "Speedometer", {1096, 92, 164, 96}, {0.0f, 0.0f, 0.0f, 0.55f});
    meter->raycastTarget = false;
    p.speedometer =
        st::heading(w, meter, "Speed", {0, 4, 164, 60}, "0", 52, engine::kWhite, TextAlign::Center);
    st::body(w, meter, "Unit", {0, 60, 164, 30}, "KM/H", 20, st::kMuted, TextAlign::Center);

    // ---- the boost and its gauge ----
    engine::Button* boost =
        st::button(w, ui, "Boost", {1110, 218, 130, 130}, "NITRO", {0.25f, 0.45f, 1.0f, 1.0f}, {}, 28);
    p.boostButton = &boost->gameObject();
    engine::Image* glowRing =
        engine::makePanel(w, ui, "BoostGlow", {1104, 212, 142, 142}, {0.5f, 0.8f, 1.0f, 0.35f});
    glowRing->cornerRadius = 24.0f;
    glowRing->raycastTarget = false;
    p.boostGlow = &glowRing->gameObject();
    p.boostGlow->setActive(false);
    engine::Image* gaugeBack =
        engine::makePanel(w, ui, "BoostGauge", {1110, 356, 130, 16}, {0.0f, 0.0f, 0.0f, 0.6f});
    gaugeBack->cornerRadius = 8.0f;
    gaugeBack->raycastTarget = false;
    engine::Image* fuel =
        engine::makePanel(w, gaugeBack, "Fuel", {2, 2, 126, 12}, {0.35f, 0.75f, 1.0f, 1.0f});
    fuel->fillMethod = engine::FillMethod::Horizontal;
    fuel->cornerRadius = 6.0f;
    fuel->raycastTarget = false;
    p.boostGauge = &fuel->gameObject();
    boost->onPointerDown.addListener([b = Ref<game::noscontroller>(p.boost),
                                      glow = Ref<GameObject>(p.boostGlow),
                                      cam = Ref<GameObject>(p.driveCamera)] {
        if (b && b->enabled()) {
            b->mouseDown();
            glow->setActive(true);
            if (auto* anim = cam ? cam->getComponent<engine::Animation>() : nullptr) {
                anim->setTrigger("zoomIn");
            }
        }
    });
    boost->onPointerUp.addListener([b = Ref<game::noscontroller>(p.boost)] {
        if (b && b->enabled()) {
            b->mouseUp();
        }
    });
    // One brake: the brake pedal, held, both brakes the car (the controls' brake input) and drags it
    // down hard (the game's own brake), and lets go of both when lifted.
    engine::Button* brake = p.controls->brakeButton.get();
    brake->onPointerDown.addListener(call(p.gamplay, &game::Gamplay::ApplyBrake));
    brake->onPointerUp.addListener(call(p.gamplay, &game::Gamplay::ReleaseBrake));
    // Held by a thumb like the pedals: sliding off lets go.
    boost->releaseOnSlideOff = true;
    engine::MobileControls::dressNitroButton(w, *boost);

    // ---- clocks: the mission clock, hidden until a timed mission runs ----
    p.clocks = engine::makeUiObject(w, ui, "Clocks");
    engine::Image* clockCard =
        st::card(w, p.clocks, "MissionClock", {540, 18, 200, 72}, {0.0f, 0.0f, 0.0f, 0.6f});
    clockCard->raycastTarget = false;
    p.clockText = &clockCard->gameObject();
    p.clockLabel =
        st::heading(w, clockCard, "Time", {0, 4, 200, 64}, "04:0", 46, st::kGold, TextAlign::Center);
    p.clockText->setActive(false);

    // ---- radars ----
    p.cityRadar =
        radar(w, ui, "CityRadar", {20, 110, 190, 190}, nullptr, p.missionCircle, {1.0f, 0.8f, 0.1f, 1.0f});

    // ---- the chase: the thief's health and a radar that tracks him ----
    p.chasePanel =
        &st::card(w, ui, "ChasePanel", {440, 100, 400, 78}, {0.0f, 0.0f, 0.0f, 0.6f})->gameObject();
    p.chasePanel->getComponent<engine::Image>()->raycastTarget = false;
    st::heading(w, p.chasePanel, "Title", {0, 4, 400, 34}, "CATCH THE THIEF - RAM HIS CAR", 24,
                {1.0f, 0.4f, 0.3f, 1.0f}, TextAlign::Center);
    engine::Image* thiefBack =
        engine::makePanel(w, p.chasePanel, "ThiefHealth", {30, 46, 340, 18}, {0.2f, 0.0f, 0.0f, 0.8f});
    thiefBack->cornerRadius = 9.0f;
    thiefBack->raycastTarget = false;
    p.thiefHealth = engine::makePanel(w, thiefBack, "Fill", {2, 2, 336, 14}, {1.0f, 0.3f, 0.2f, 1.0f});
    p.thiefHealth->fillMethod = engine::FillMethod::Horizontal;
    p.thiefHealth->raycastTarget = false;
    p.chasePanel->setActive(false);
    p.chaseRadar = radar(w, ui, "ChaseRadar", {20, 110, 210, 210}, p.mission, nullptr, {});
    p.chaseRadar->setActive(false);

    // ---- the pursuit: escape goal, wanted stars and a radar to the escape ----
    p.pursuitHud = engine::makeUiObject(w, ui, "PursuitHUD");
    st::heading(w, p.pursuitHud, "Goal", {390, 18, 500, 40}, "ESCAPE THE POLICE!", 34,
                {1.0f, 0.35f, 0.3f, 1.0f}, TextAlign::Center);
    st::body(w, p.pursuitHud, "Hint", {390, 56, 500, 30},
             "Reach the green arch. Ram police cars to wreck them.", 20, st::kMuted, TextAlign::Center);
    GameObject* starRow = engine::makeUiObject(w, p.pursuitHud, "WantedStars");
    p.stars = starRow->addComponent<game::PoliceStars>();
    for (int k = 0; k < 5; ++k) {
        const float x = 520.0f + 50.0f * static_cast<float>(k);
        // An unlit star under each lit one, so the row shows how far the wanted level can climb.
        engine::Image* slot =
            engine::makePanel(w, starRow, "Slot " + std::to_string(k), {x, 92, 40, 40}, {0, 0, 0, 0.55f});
        slot->picture = starPicture();
        slot->raycastTarget = false;
        engine::Image* star = engine::makePanel(w, slot, "Star", {3, 3, 34, 34}, st::kGold);
        star->picture = starPicture();
        star->raycastTarget = false;
        star->gameObject().setActive(k == 0); // the wanted level starts at one star
        p.stars->Stars.emplace_back(&star->gameObject());
    }
    radar(w, p.pursuitHud, "EscapeRadar", {20, 110, 190, 190}, nullptr, p.escape, {0.2f, 1.0f, 0.35f, 1.0f});
    p.pursuitHud->setActive(false);

    // ---- the bomb run's scores ----
    engine::Image* scoreCard = st::card(w, ui, "ScorePanel", {430, 18, 200, 70}, {0.0f, 0.0f, 0.0f, 0.6f});
    scoreCard->raycastTarget = false;
    st::body(w, scoreCard, "Label", {14, 4, 180, 24}, "SCORE", 20, st::kMuted);
    p.score = st::heading(w, scoreCard, "Score", {14, 26, 172, 40}, "0", 36, engine::kWhite);
    engine::Image* bestCard = st::card(w, ui, "HighScorePanel", {650, 18, 200, 70}, {0.0f, 0.0f, 0.0f, 0.6f});
    bestCard->raycastTarget = false;
    st::body(w, bestCard, "Label", {14, 4, 180, 24}, "BEST", 20, st::kMuted);
    p.highScore = st::heading(w, bestCard, "HighScore", {14, 26, 172, 40}, "0", 36, st::kGold);
    engine::Image* warning =
        engine::makePanel(w, scoreCard, "Warning", {-10, 80, 440, 34}, {0.45f, 0.05f, 0.05f, 0.85f});
    warning->cornerRadius = 17.0f;
    warning->raycastTarget = false;
    st::body(w, warning, "Text", {0, 0, 440, 34}, "BOMB ON BOARD! KEEP ABOVE 10 KM/H", 20, engine::kWhite,
             TextAlign::Center)
        ->bold = true;
    scoreCard->gameObject().setActive(false);
    bestCard->gameObject().setActive(false);

    // ---- speed-camera labels: the speed to beat and the last measurement, over each camera ----
    for (size_t k = 0; k < p.cameraHeads.size(); ++k) {
        engine::Image* tag = engine::makePanel(w, p.markers, "CameraLabel " + std::to_string(k),
                                               {0, 0, 150, 56}, {0, 0, 0, 0.55f});
        tag->cornerRadius = 8.0f;
        tag->raycastTarget = false;
        auto* capture = p.cameraHeads[k]->getComponent<game::SpeedCapture>();
        capture->RequiredSpeedText =
            st::heading(w, tag, "Required", {6, 2, 138, 30}, "", 26, st::kGold, TextAlign::Center);
        capture->CapturedSpeedText =
            st::body(w, tag, "Captured", {6, 30, 138, 24}, "", 18, st::kMuted, TextAlign::Center);
        auto* marker = tag->gameObject().addComponent<game::ScreenMarker>();
        marker->target = p.cameraHeads[k];
        marker->offset = {0.0f, 2.0f, 0.0f};
        marker->maxDistance = 140.0f;
    }

    // ---- the stunt start countdown, big in the middle ----
    p.stuntTimer = engine::makeUiObject(w, p.hud, "StuntTimer");
    engine::Text* count =
        st::heading(w, p.stuntTimer, "Count", {440, 230, 400, 200}, "5", 170, st::kOrange, TextAlign::Center);
    st::body(w, p.stuntTimer, "Ready", {340, 420, 600, 40}, "GET READY", 34, engine::kWhite,
             TextAlign::Center);
    auto* countdown = p.stuntTimer->addComponent<game::StartCountdown>();
    countdown->seconds = 5.5f;
    countdown->label = count;
    p.stuntTimer->setActive(false);

    // ---- the takedown banner ----
    engine::Image* banner = st::card(w, p.hud, "TakeDown", {340, 200, 600, 84}, {0.55f, 0.05f, 0.05f, 0.9f});
    banner->raycastTarget = false;
    st::heading(w, banner, "Text", {0, 6, 600, 44}, "POLICE CAR TAKEN DOWN!", 36, engine::kWhite,
                TextAlign::Center);
    st::body(w, banner, "Reward", {0, 48, 600, 30}, "+100 CASH", 24, st::kGold, TextAlign::Center);
    banner->gameObject().addComponent<game::AutoHide>()->seconds = 2.5f;
    p.takedown = &banner->gameObject();
    p.takedown->setActive(false);
}

void buildPanels(Parts& p) {
    engine::World& w = *p.world;
    engine::Canvas* panels = engine::makeCanvas(w, "GameplayPanels", kPanelsSortOrder);
    auto current = [] { return engine::CarController::current(); };

    // ---- pause ----
    p.pausePanel = engine::makeUiObject(w, panels, "Pause");
    st::dimmer(w, p.pausePanel, "Shade");
    engine::Image* pause = st::card(w, p.pausePanel, "Card", {390, 110, 500, 500});
    st::heading(w, pause, "Title", {0, 24, 500, 60}, "PAUSED", 54, engine::kWhite, TextAlign::Center);
    st::button(w, pause, "Resume", {100, 100, 300, 70}, "RESUME", st::kOrange,
               call(p.gamplay, &game::Gamplay::ResumeGame), 32, st::kInk);
    st::button(w, pause, "Restart", {100, 182, 300, 60}, "RESTART", st::kBlue,
               call(p.gamplay, &game::Gamplay::Restart), 28);
    st::button(w, pause, "Menu", {100, 254, 300, 60}, "MAIN MENU", st::kSlate,
               call(p.gamplay, &game::Gamplay::menu), 28);
    st::body(w, pause, "Steering", {0, 330, 500, 34}, "STEERING", 22, st::kMuted, TextAlign::Center);
    st::button(w, pause, "Buttons", {30, 372, 140, 70}, "BUTTONS", st::kSlate,
               call(p.gamplay, &game::Gamplay::arrow_controller), 22);
    st::button(w, pause, "Tilt", {180, 372, 140, 70}, "TILT", st::kSlate,
               call(p.gamplay, &game::Gamplay::tilt_controller), 22);
    st::button(w, pause, "Wheel", {330, 372, 140, 70}, "WHEEL", st::kSlate,
               call(p.gamplay, &game::Gamplay::stering_controller), 22);
    // The pause panel draws over every other panel (a speed camera's photo, a briefing), so its
    // shade keeps fingers off what it pauses.
    p.pausePanel->addComponent<engine::Canvas>()->sortOrder = kPauseSortOrder;
    p.pausePanel->setActive(false);

    // ---- level complete ----
    p.completePanel = engine::makeUiObject(w, panels, "LevelComplete");
    st::dimmer(w, p.completePanel, "Shade");
    engine::Image* done = st::card(w, p.completePanel, "Card", {340, 100, 600, 520});
    st::heading(w, done, "Title", {0, 26, 600, 70}, "LEVEL COMPLETE!", 58, st::kGold, TextAlign::Center);
    engine::Text* doneCash = st::cashPill(w, done, "Cash", {178, 110, 244, 60});
    doneCash->gameObject().addComponent<game::Coin_Amount>()->CashAmount = doneCash;
    engine::Button* twice = st::button(w, done, "DoubleCash", {150, 190, 300, 70}, "DOUBLE CASH (AD)",
                                       st::kGreen, call(p.gamplay, &game::Gamplay::DoubleCash), 26);
    p.doubleCash = &twice->gameObject();
    p.doubleCash->setActive(false);
    st::button(w, done, "Next", {150, 276, 300, 66}, "NEXT LEVEL", st::kOrange,
               call(p.gamplay, &game::Gamplay::NextLevel), 30, st::kInk);
    st::button(w, done, "Restart", {150, 354, 300, 60}, "PLAY AGAIN", st::kBlue,
               call(p.gamplay, &game::Gamplay::Restart), 26);
    st::button(w, done, "Menu", {150, 426, 300, 60}, "MAIN MENU", st::kSlate,
               call(p.gamplay, &game::Gamplay::menu), 26);
    p.completePanel->setActive(false);

    // ---- level failed ----
    p.failedPanel = engine::makeUiObject(w, panels, "LevelFailed");
    st::dimmer(w, p.failedPanel, "Shade");
    engine::Image* lost = st::card(w, p.failedPanel, "Card", {390, 140, 500, 420});
    st::heading(w, lost, "Title", {0, 30, 500, 70}, "LEVEL FAILED", 56, st::kRed, TextAlign::Center);
    p.failedCash = st::cashPill(w, lost, "Cash", {128, 120, 244, 60});
    p.failedCash->gameObject().addComponent<game::Coin_Amount>()->CashAmount = p.failedCash;
    st::button(w, lost, "Restart", {100, 210, 300, 70}, "TRY AGAIN", st::kOrange,
               call(p.gamplay, &game::Gamplay::Restart), 30, st::kInk);
    st::button(w, lost, "Menu", {100, 296, 300, 64}, "MAIN MENU", st::kSlate,
               call(p.gamplay, &game::Gamplay::menu), 28);
    p.failedPanel->setActive(false);

    // ---- the thief chase: busted, and got away ----
    p.bustedPanel = engine::makeUiObject(w, panels, "Busted");
    st::dimmer(w, p.bustedPanel, "Shade");
    engine::Image* bust = st::card(w, p.bustedPanel, "Card", {390, 160, 500, 380});
    st::heading(w, bust, "Title", {0, 30, 500, 80}, "BUSTED!", 72, st::kGold, TextAlign::Center);
    st::body(w, bust, "Text", {0, 120, 500, 40}, "You caught the thief.  +1000 CASH", 26, engine::kWhite,
             TextAlign::Center);
    // The mission sent the traffic away and took the sound buttons: both come back as the player
    // drives on (the button that matches the sound as it is).
    auto trafficBack = [traffic = Ref<GameObject>(p.trafficSpawner), g = Ref<game::Gamplay>(p.gamplay),
                        on = Ref<GameObject>(p.soundOn), off = Ref<GameObject>(p.soundOff)] {
        if (traffic) {
            traffic->setActive(true);
        }
        if (g && on && off) {
            on->setActive(!g->isMuted);
            off->setActive(g->isMuted);
        }
    };
    st::button(
        w, bust, "Continue", {100, 230, 300, 76}, "CONTINUE", st::kOrange,
        [clock = Ref<game::Countdown_Timer>(p.clock), trafficBack] {
            if (clock) {
                clock->continue_game();
            }
            trafficBack();
        },
        32, st::kInk);
    p.bustedPanel->setActive(false);

    p.missionFailed = engine::makeUiObject(w, panels, "MissionFailed");
    st::dimmer(w, p.missionFailed, "Shade");
    engine::Image* away = st::card(w, p.missionFailed, "Card", {390, 160, 500, 380});
    st::heading(w, away, "Title", {0, 30, 500, 70}, "THE THIEF GOT AWAY", 44, st::kRed, TextAlign::Center);
    st::body(w, away, "Text", {0, 110, 500, 40}, "Time is up. Drive back into the circle to try again.", 22,
             st::kMuted, TextAlign::Center);
    st::button(
        w, away, "Retry", {100, 230, 300, 76}, "RETRY", st::kOrange,
        [m = Ref<game::Missions_Trigger>(p.mission), trafficBack] {
            if (m) {
                m->Refresh_the_game();
            }
            trafficBack();
        },
        32, st::kInk);
    p.missionFailed->setActive(false);

    // ---- the mission offer, the briefing ----
    p.offer = engine::makeUiObject(w, panels, "MissionOffer");
    engine::Image* offer = st::card(w, p.offer, "Card", kOfferCard);
    st::heading(w, offer, "Title", {24, 12, 452, 40}, "THIEF ON THE RUN", 32, st::kGold);
    st::body(w, offer, "Text", {24, 52, 452, 54}, "A thief robbed the bank.\nCatch him before time runs out!",
             21);
    st::button(
        w, offer, "Accept", {100, 108, 300, 52}, "ACCEPT MISSION", st::kOrange,
        [m = Ref<game::Missions_Trigger>(p.mission), cam = Ref<GameObject>(p.missionCamera)] {
            if (m) {
                m->Thiefcar_play();
            }
            if (cam) {
                cam->setActive(true); // a look over the city while the briefing types
            }
        },
        26, st::kInk);
    p.offer->setActive(false);

    p.briefing = engine::makeUiObject(w, panels, "Briefing");
    // Its start button stands clear of the ad banner.
    engine::Image* brief = st::card(w, p.briefing, "Card", {190, st::kAdBannerTop - 240, 900, 220});
    st::heading(w, brief, "Title", {30, 14, 600, 40}, "MISSION BRIEFING", 30, st::kGold);
    // The briefing types into a hidden text; the player reads it wrapped onto lines.
    engine::Text* typed = st::body(w, brief, "Typed", {30, 58, 840, 80}, "", 24, engine::kWhite);
    typed->gameObject().setActive(false);
    engine::Text* shown = st::body(w, brief, "Text", {30, 52, 840, 90}, "", 24, engine::kWhite);
    auto* wrap = brief->gameObject().addComponent<game::TextWrap>();
    wrap->source = typed;
    wrap->target = shown;
    wrap->maxChars = 66;
    p.briefingText = brief->gameObject().addComponent<game::Dialough>();
    p.briefingText->DlgBar_Text = typed;
    st::button(
        w, brief, "Start", {620, 146, 250, 60}, "START CHASE", st::kOrange,
        [m = Ref<game::Missions_Trigger>(p.mission), box = Ref<GameObject>(p.briefing)] {
            if (m) {
                m->dlog_m_1();
                m->dlog_mission_1();
            }
            if (box) {
                box->setActive(false);
            }
        },
        26, st::kInk);
    p.briefing->setActive(false);

    // ---- speed cameras: the photo, and too slow ----
    p.speedHigh = engine::makeUiObject(w, panels, "SpeedCaptured");
    engine::Image* photo = st::card(w, p.speedHigh, "Card", kPhotoCard, {0.05f, 0.08f, 0.14f, 0.92f});
    st::heading(w, photo, "Title", {0, 12, kPhotoCard.w, 44}, "SPEED CAPTURED!", 36, st::kGold,
                TextAlign::Center);
    p.speedCaught =
        st::heading(w, photo, "Speed", {0, 56, kPhotoCard.w, 74}, "0", 66, engine::kWhite, TextAlign::Center);
    st::body(w, photo, "Unit", {0, 128, kPhotoCard.w, 28}, "KM/H   +150 CASH", 22, st::kMuted,
             TextAlign::Center);
    st::button(
        w, photo, "Continue", {(kPhotoCard.w - 260) * 0.5f, 164, 260, 60}, "CONTINUE", st::kOrange,
        [current] {
            if (auto* car = current()) {
                if (auto* check = car->gameObject().getComponent<game::SpeedCamera>()) {
                    check->Continue();
                }
            }
        },
        30, st::kInk);
    p.speedHigh->setActive(false);

    p.speedSlow = engine::makeUiObject(w, panels, "TooSlow");
    // A strip along the top: the car keeps driving under it.
    engine::Image* slow = st::card(w, p.speedSlow, "Card", kSlowCard, {0.14f, 0.05f, 0.05f, 0.92f});
    st::heading(w, slow, "Title", {18, 8, 240, 44}, "TOO SLOW!", 36, st::kRed);
    st::body(w, slow, "Needed", {18, 54, 240, 30}, "You needed more than", 20, st::kMuted);
    p.speedNeeded =
        st::heading(w, slow, "Required", {250, 14, 120, 66}, "0", 44, engine::kWhite, TextAlign::Center);
    st::button(w, slow, "Ok", {384, 18, 100, 60}, "OK", st::kSlate, setShown(p.speedSlow, false), 26);
    p.speedSlow->setActive(false);

    // ---- the note of a payment, under the cash and beside the speedometer, over the results ----
    st::cashToast(w, panels, kToastCard);
}

} // namespace scenes::gameplay
