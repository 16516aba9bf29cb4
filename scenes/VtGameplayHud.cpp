/*
 * Builds the driving scene's interface and wires it to the game's controllers through the shared
 * Parts record. The driving screen comes first: it makes the touch controls, the HUD and the intro
 * overlay, and stores the drift scorer that the panels then fill with their result texts. World,
 * level controller, mode and the other inputs must be in Parts before either step. Data flows out
 * through text and object pointers stored in Parts and in the controllers' fields, while presses
 * come back through button callbacks. Nearly everything shown only at certain moments is built
 * once and left inactive, for other code to switch on.
 */
#include "scenes/VtGameplayHud.h"

#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/MobileControls.h"
#include "game/levelplay/Custom.h"
#include "game/levelplay/VT_GameController.h"
#include "game/levelplay/double_coins.h"
#include "game/levelplay/levelcomplete.h"
#include "game/levelplay/levelfailed.h"
#include "game/levelplay/noscontroller.h"
#include "game/world/FollowPlayerCar.h"
#include "game/world/ScoreManager.h"
#include "scenes/ButtonCalls.h"
#include "scenes/CarEffects.h"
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

/// Draw order of the HUD, the intro's overlay above it, the panels, and the pause panel above them
/// (the ad overlay stays above all).
constexpr int kHudSortOrder = 5;
constexpr int kIntroSortOrder = 8;
constexpr int kPanelsSortOrder = 20;
// Derived from the panels' order, so the two move together: 21 here, and the loading panel takes
// 22.
constexpr int kPauseSortOrder = kPanelsSortOrder + 1;

// Gives the text for both the HUD's mode card and the level-complete card. The stored stunt level
// counts from 0, so 0 reads "Level 1".
std::string caption(const Parts& p) {
    switch (p.mode) {
    case DriveMode::StuntLevels:
        // The stunt controller writes the level's own caption when it lays the level.
        return "Level " + std::to_string(p.stuntLevel + 1);
    case DriveMode::DriftFreeRide:
        return "DRIFT FREE RIDE";
    case DriveMode::EndlessRun:
        return "ENDLESS RUN";
    case DriveMode::TestDrive:
        return "TEST DRIVE";
    }
    // Reached only by a mode value without a case above, which gets an empty caption. With no
    // default label, a compiler can warn when a new mode is added to the enum.
    return {};
}

// Switches the object off and hands the same pointer back, so a widget can be made, hidden and
// stored in one expression. It stays in the hierarchy, and pointers to it and its children remain
// good.
GameObject* hidden(GameObject* o) {
    o->setActive(false);
    return o;
}

// The shade is made before anything else, so it is the panel's first child and the card each
// caller adds comes after it. The panel is returned active; hiding it is left to the caller.
GameObject* panel(engine::World& w, engine::Canvas* canvas, const char* name) {
    GameObject* o = engine::makeUiObject(w, canvas, name);
    st::dimmer(w, o, "Shade");
    return o;
}

} // namespace

// Reads the mode, camera and controllers from Parts and writes back the controls, the driving UI,
// the speed text, the scorer, the intro and, in a test drive, the clock. The level controller is
// used without a null check, so it must exist by now.
void buildDrivingScreen(Parts& p) {
    engine::World& w = *p.world;
    // The button callbacks run long after this function has returned, so they hold these handles
    // by value and never the reference p.
    const Ref<game::Custom> custom(p.custom);
    const Ref<game::VT_GameController> level(p.level);
    p.controls = engine::MobileControls::build(w);
    engine::Canvas* hud = engine::makeCanvas(w, "VtGameplayHUD", kHudSortOrder);
    p.drivingUi = engine::makeUiObject(w, hud, "DrivingUI");
    GameObject* ui = p.drivingUi;

    st::button(w, ui, "Pause", {20, 20, 76, 76}, "II", st::kSlate,
               call(level, &game::VT_GameController::gamePause), 34);
    engine::Image* mode = st::card(w, ui, "Mode", {110, 28, 330, 60}, {0.0f, 0.0f, 0.0f, 0.55f});
    // A card that only displays something is no touch target, so a finger landing on it reaches
    // whatever lies beneath. The other display cards and bars here follow the same rule.
    mode->raycastTarget = false;
    st::heading(w, mode, "Caption", {0, 6, 330, 48}, caption(p), 30, st::kOrange, TextAlign::Center);

    // The wallet stays off the picture once a level's intro has started.
    GameObject* wallet = engine::makeUiObject(w, ui, "Wallet");
    st::coinPill(w, wallet, {1016, 20, 244, 60});
    engine::Image* meter = st::card(w, ui, "Speedometer", {1096, 92, 164, 96}, {0.0f, 0.0f, 0.0f, 0.55f});
    meter->raycastTarget = false;
    // Nothing here updates the number. The text is passed on through Parts, and "0" stands until
    // someone writes a speed.
    p.speed = st::heading(w, meter, "Speed", {0, 4, 164, 60}, "0", 52, engine::kWhite, TextAlign::Center);
    st::body(w, meter, "Unit", {0, 60, 164, 30}, "KM/H", 20, st::kMuted, TextAlign::Center);

    engine::Image* timer = st::card(w, ui, "LevelTimer", {460, 28, 150, 60}, {0.0f, 0.0f, 0.0f, 0.55f});
    timer->raycastTarget = false;
    if (p.mode == DriveMode::TestDrive) {
        // The test drive's own 50 s clock stands there instead of the level's limit.
        hidden(&timer->gameObject());
    } else {
        // In a test drive this field is left as it was, so the controller is not handed the hidden
        // card and cannot bring it back through this field.
        p.level->Game_Elements.Timer = &timer->gameObject();
    }
    // Set in every mode, the test drive included: the text then exists under the hidden card, so
    // writing the time to it works but is not seen.
    p.level->Game_Elements.Timer_txt =
        st::heading(w, timer, "Time", {0, 6, 150, 48}, "", 30, engine::kWhite, TextAlign::Center);

    // The boost and its gauge.
    engine::Button* boost =
        st::button(w, ui, "Boost", {1110, 218, 130, 130}, "NITRO", {0.25f, 0.45f, 1.0f, 1.0f}, {}, 28);
    // Held while the finger stays on it, as the city's nitro.
    boost->releaseOnSlideOff = true;
    engine::MobileControls::dressNitroButton(w, *boost);
    engine::Image* gaugeBack = engine::makePanel(w, ui, "BoostGauge", {1110, 356, 130, 16}, {0, 0, 0, 0.6f});
    gaugeBack->raycastTarget = false;
    engine::Image* fuel =
        engine::makePanel(w, gaugeBack, "Fuel", {2, 2, 126, 12}, {0.35f, 0.75f, 1.0f, 1.0f});
    // A horizontal fill lets the gauge show part of its width without being resized. The bar is
    // inset by 2 on each side of its back: 130 - 4 = 126 wide and 16 - 4 = 12 high.
    fuel->fillMethod = engine::FillMethod::Horizontal;
    fuel->raycastTarget = false;
    auto* nos = boost->gameObject().addComponent<game::noscontroller>();
    nos->nos_button = &boost->gameObject();
    nos->_img = &fuel->gameObject();
    // The throttle is optional: without controls, or with controls that have no throttle button,
    // the boost's _gas field keeps its default.
    if (p.controls != nullptr && p.controls->throttleButton) {
        nos->_gas = &p.controls->throttleButton->gameObject();
    }
    nos->_drvCam = p.camera;
    // Both fields get the same camera object, so replacing the camera later means setting the two
    // of them.
    nos->cameraObject = p.camera;
    // The exhaust flames, riding on whichever car is driven, lit while the boost burns.
    GameObject* flames = w.createObject("BoostFlames");
    auto* follow = flames->addComponent<game::FollowPlayerCar>();
    // The offset puts the flames 2.2 units behind the car's origin and slightly below it, and the
    // half turn about y below points them backwards, away from the car.
    follow->localPosition = {0.0f, -0.25f, -2.2f};
    follow->localEuler = {0.0f, 180.0f, 0.0f};
    for (GameObject* flame : addBurnFlames(w, *flames, {-0.45f, 0.45f})) {
        nos->burnFlames.emplace_back(flame);
    }
    const Ref<game::noscontroller> nosRef(nos);
    // Press and release are wired separately instead of as one click, because the boost lasts as
    // long as the hold. Each mouseDown needs its mouseUp, so keep the pair together.
    boost->onPointerDown.addListener(call(nosRef, &game::noscontroller::mouseDown));
    boost->onPointerUp.addListener(call(nosRef, &game::noscontroller::mouseUp));

    // The endless run's way back onto the course.
    hidden(&st::button(w, ui, "Respawn", {1110, 400, 130, 70}, "RESPAWN", st::kBlue,
                       call(custom, &game::Custom::respawnner), 24)
                ->gameObject());

    // The drift free ride: its end and its way back to the menu.
    hidden(&st::button(
                w, ui, "FinishRide", {20, 110, 220, 64}, "FINISH RIDE", st::kOrange,
                [custom, level] {
                    // The scorer is looked up at the press, not captured, and is skipped when
                    // there is none. The ride is scored first and the level completed second, as
                    // both have a part in the results panel that follows.
                    if (auto* scorer = game::ScoreManager::instance.get()) {
                        scorer->complete();
                    }
                    if (level) {
                        level->levelCompleted();
                    }
                },
                24, st::kInk)
                ->gameObject());
    // Neither this button nor Finish Ride nor Respawn is stored in Parts. They start hidden, so
    // code that shows them has to find them in the hierarchy; check such lookups before changing a
    // name or a parent.
    hidden(&st::button(w, ui, "Menu", {20, 186, 220, 56}, "MAIN MENU", st::kSlate,
                       call(level, &game::VT_GameController::mainMenu), 22)
                ->gameObject());

    // The drift scorer's texts; shown in the drift free ride only.
    engine::Image* drift = st::card(w, ui, "DriftSystem", {490, 100, 300, 130}, {0.0f, 0.0f, 0.0f, 0.5f});
    drift->raycastTarget = false;
    // The scorer sits on the card that carries its texts, so switching the card on or off takes
    // the component with it.
    auto* scorer = drift->gameObject().addComponent<game::ScoreManager>();
    // Kept for buildPanels, which gives the scorer its result texts and its results panel.
    p.drift = scorer;
    scorer->ScoreText =
        st::heading(w, drift, "Score", {0, 4, 300, 50}, "0", 44, st::kGold, TextAlign::Center);
    scorer->ScoreMultiplierText =
        st::body(w, drift, "Multiplier", {0, 54, 300, 30}, "x1", 24, engine::kWhite, TextAlign::Center);
    scorer->TotalScoreText =
        st::body(w, drift, "Total", {0, 88, 300, 30}, "0", 24, st::kMuted, TextAlign::Center);
    hidden(&drift->gameObject());

    // The test drive's clock: its time shows once the stunt controller runs the drive.
    if (p.mode == DriveMode::TestDrive) {
        engine::Image* clock =
            st::card(w, ui, "TestDriveClock", {540, 18, 200, 96}, {0.0f, 0.0f, 0.0f, 0.6f});
        clock->raycastTarget = false;
        st::body(w, clock, "Label", {0, 6, 200, 24}, "TEST DRIVE ENDS IN", 18, st::kMuted, TextAlign::Center);
        p.clockLabel = st::heading(w, clock, "Time", {0, 30, 200, 60}, "", 52, st::kGold, TextAlign::Center);
        // Only the time is hidden; the card and its label show from the start. Outside the test
        // drive p.clockLabel is not set here at all, so its users must allow for that.
        hidden(&p.clockLabel->gameObject());
    }

    // The intro's overlay and its skip button, above the driving screen.
    engine::Canvas* intro = engine::makeCanvas(w, "VtGameplayIntro", kIntroSortOrder);
    // The canvas object stays active while the bars, fade, skip button and countdown are each
    // hidden on their own, so the intro can show any of them separately.
    p.intro = &intro->gameObject();
    GameObject* bars = hidden(engine::makeUiObject(w, intro, "Bars"));
    engine::makePanel(w, bars, "Top", {0, 0, 1280, 70}, {0, 0, 0, 1})->raycastTarget = false;
    // The layout is 1280 by 720, so a bar 70 high starts at 720 - 70 = 650. The two bars leave a
    // picture 580 high between them.
    engine::makePanel(w, bars, "Bottom", {0, 650, 1280, 70}, {0, 0, 0, 1})->raycastTarget = false;
    engine::Image* fade = engine::makePanel(w, intro, "Fade", {0, 0, 1280, 720}, {0, 0, 0, 0.35f});
    // The fade covers the whole layout on a canvas above the HUD. As a touch target it would
    // swallow every press meant for the driving buttons.
    fade->raycastTarget = false;
    hidden(&fade->gameObject());
    hidden(&st::button(w, intro, "Skip", {820, 24, 170, 60}, "SKIP", st::kSlate,
                       call(custom, &game::Custom::skipanimation), 26)
                ->gameObject());
    engine::Image* countdown = st::card(w, intro, "Countdown", {490, 300, 300, 100}, {0, 0, 0, 0.55f});
    countdown->raycastTarget = false;
    st::heading(w, countdown, "Text", {0, 16, 300, 70}, "GET READY", 48, st::kGold, TextAlign::Center);
    hidden(&countdown->gameObject());
}

// Needs buildDrivingScreen to have run, since p.drift is used here unchecked. Every panel ends up
// inactive; a panel added here should do the same, or it will cover the drive from the start.
void buildPanels(Parts& p) {
    engine::World& w = *p.world;
    engine::Canvas* panels = engine::makeCanvas(w, "VtGameplayPanels", kPanelsSortOrder);
    const Ref<game::Custom> custom(p.custom);
    const Ref<game::VT_GameController> level(p.level);
    // Captures by reference, so this helper must not be kept beyond the function. The click
    // handler it makes is given the level handle and does not depend on the helper.
    auto menuButton = [&](engine::UiParent card, Rect r) {
        st::button(w, card, "Menu", r, "MAIN MENU", st::kSlate,
                   call(level, &game::VT_GameController::mainMenu), 28);
    };

    p.pausePanel = hidden(panel(w, panels, "Pause"));
    // Cards of this width are centred by x = 390, as 390 + 500 + 390 = 1280. Child rectangles
    // count from the card's corner, so a button 300 wide at x = 100 is centred in turn.
    engine::Image* card = st::card(w, p.pausePanel, "Card", {390, 100, 500, 470});
    st::heading(w, card, "Title", {0, 24, 500, 60}, "PAUSED", 54, engine::kWhite, TextAlign::Center);
    st::button(w, card, "Resume", {100, 110, 300, 70}, "RESUME", st::kOrange,
               call(level, &game::VT_GameController::resume), 32, st::kInk);
    st::button(w, card, "Restart", {100, 196, 300, 60}, "RESTART", st::kBlue,
               call(level, &game::VT_GameController::restart), 28);
    menuButton(card, {100, 272, 300, 60});
    // The steering choices of the on-screen controls.
    st::body(w, card, "Steering", {0, 348, 500, 30}, "STEERING", 22, st::kMuted, TextAlign::Center);
    // The three choices fill the row: 140 wide in steps of 150, from x = 30 to 330 + 140 = 470,
    // leaving 30 on each side. A fourth would need narrower buttons.
    st::button(w, card, "Wheel", {30, 384, 140, 56}, "WHEEL", st::kSlate,
               call(custom, &game::Custom::stering_controller), 22);
    st::button(w, card, "Tilt", {180, 384, 140, 56}, "TILT", st::kSlate,
               call(custom, &game::Custom::tilt_controller), 22);
    st::button(w, card, "Arrows", {330, 384, 140, 56}, "ARROWS", st::kSlate,
               call(custom, &game::Custom::arrow_controller), 22);
    // Above every other panel, so its shade keeps fingers off what it pauses.
    p.pausePanel->addComponent<engine::Canvas>()->sortOrder = kPauseSortOrder;
    p.level->Game_Elements.PauseMenu = p.pausePanel;

    // The stunt level's result screens.
    p.completePanel = panel(w, panels, "LevelComplete");
    engine::Image* done = st::card(w, p.completePanel, "Card", {390, 80, 500, 560});
    st::heading(w, done, "Title", {0, 24, 500, 70}, "LEVEL COMPLETE", 52, st::kGold, TextAlign::Center);
    // The caption is taken once, while the panel is built; a later change of p.stuntLevel does not
    // reach this text by itself.
    st::body(w, done, "Level", {0, 94, 500, 34}, caption(p), 24, st::kMuted, TextAlign::Center);
    auto* complete = p.completePanel->addComponent<game::levelcomplete>();
    GameObject* stars = engine::makeUiObject(w, done, "Stars");
    for (int s = 0; s < 3; ++s) {
        const std::string name = "Star " + std::to_string(s + 1);
        // The stars land at x = 130, 220 and 310. The last ends at 370, leaving the same 130 on
        // the right as on the left.
        engine::Image* star =
            st::card(w, stars, name, {130.0f + 90.0f * float(s), 136, 60, 60}, {1, 0.8f, 0.1f, 1});
        star->raycastTarget = false;
        // Stars are hidden one by one and listed from left to right, so showing the first two
        // entries fills the row from the left.
        complete->stars.emplace_back(hidden(&star->gameObject()));
    }
    st::body(w, done, "CoinsLabel", {60, 206, 200, 34}, "COINS PICKED", 22, st::kMuted);
    complete->coinsCollected = st::heading(w, done, "Coins", {300, 200, 140, 40}, "0", 32, engine::kWhite);
    st::body(w, done, "RewardLabel", {60, 250, 200, 34}, "REWARD", 22, st::kMuted);
    complete->levelcomCoins = st::heading(w, done, "Reward", {300, 244, 140, 40}, "0", 32, st::kGold);
    engine::Button* twice =
        st::button(w, done, "Double", {100, 300, 300, 64}, "DOUBLE REWARD", st::kBlue,
                   call(Ref<game::levelcomplete>(complete), &game::levelcomplete::double_coins), 26);
    complete->coins2xbutton = &twice->gameObject();
    // The controller has moved the stored level on already: the next level is a reload.
    engine::Button* next = st::button(w, done, "Next", {100, 378, 300, 70}, "NEXT LEVEL", st::kOrange,
                                      call(level, &game::VT_GameController::restart), 30, st::kInk);
    p.nextButton = &next->gameObject();
    menuButton(done, {100, 462, 300, 60});
    hidden(p.completePanel);

    p.failedPanel = panel(w, panels, "LevelFailed");
    engine::Image* lost = st::card(w, p.failedPanel, "Card", {390, 80, 500, 560});
    st::heading(w, lost, "Title", {0, 24, 500, 70}, "LEVEL FAILED", 52, st::kRed, TextAlign::Center);
    st::body(w, lost, "CoinsLabel", {60, 110, 200, 34}, "COINS", 22, st::kMuted);
    auto* failed = p.failedPanel->addComponent<game::levelfailed>();
    failed->levelfailecoins = st::heading(w, lost, "Coins", {300, 104, 140, 40}, "0", 32, st::kGold);
    const Ref<game::levelfailed> failedRef(failed);
    st::button(w, lost, "Double", {100, 170, 300, 64}, "DOUBLE COINS", st::kBlue,
               call(failedRef, &game::levelfailed::double_coins1), 26);
    st::button(w, lost, "Skip", {100, 246, 300, 64}, "SKIP LEVEL", st::kBlue,
               call(failedRef, &game::levelfailed::skip_level), 26);
    st::button(w, lost, "Retry", {100, 322, 300, 70}, "RETRY", st::kOrange,
               call(level, &game::VT_GameController::restart), 30, st::kInk);
    menuButton(lost, {100, 406, 300, 60});
    hidden(p.failedPanel);

    // The continue offer: its first child is the card, whose second child (after its face) is the count.
    p.continuePanel = engine::makeUiObject(w, panels, "Continue");
    engine::Image* offer = st::card(w, p.continuePanel, "Card", {390, 150, 500, 380});
    // The count is made before the title although it stands below it, because child order, not
    // position, makes it the second child. This is also why the panel has no shade: one would take
    // the card's place as first child.
    st::heading(w, offer, "Count", {0, 90, 500, 90}, "3", 80, st::kGold, TextAlign::Center);
    st::heading(w, offer, "Title", {0, 24, 500, 60}, "CONTINUE?", 50, engine::kWhite, TextAlign::Center);
    st::button(w, offer, "Watch", {100, 196, 300, 70}, "WATCH AD", st::kOrange,
               call(custom, &game::Custom::continuead), 30, st::kInk);
    st::button(w, offer, "NoThanks", {100, 282, 300, 60}, "NO THANKS", st::kSlate,
               call(custom, &game::Custom::continuefunc), 26);
    hidden(p.continuePanel);

    // The endless run's reward: the garage's car 3.
    p.endlessPanel = panel(w, panels, "EndlessReward");
    engine::Image* gift = st::card(w, p.endlessPanel, "Card", {390, 150, 500, 300});
    st::heading(w, gift, "Title", {0, 30, 500, 70}, "NEW CAR UNLOCKED", 46, st::kGold, TextAlign::Center);
    st::body(w, gift, "Text", {0, 100, 500, 34}, "ENDLESS RUN", 24, st::kMuted, TextAlign::Center);
    menuButton(gift, {100, 190, 300, 60});
    hidden(p.endlessPanel);

    // The drift free ride's results, paid by the scorer and the level controller.
    p.driftPanel = panel(w, panels, "DriftResults");
    engine::Image* ride = st::card(w, p.driftPanel, "Card", {390, 80, 500, 560});
    st::heading(w, ride, "Title", {0, 24, 500, 70}, "RIDE COMPLETE", 52, st::kGold, TextAlign::Center);
    st::body(w, ride, "ScoreLabel", {60, 110, 200, 34}, "SCORE", 22, st::kMuted);
    // The scorer has a pair of result texts for each ending: total_score and Coins_Reward on this
    // card, and the two fields ending in 1 on the ride-over card.
    p.drift->total_score = st::heading(w, ride, "Score", {300, 104, 160, 40}, "0", 32, engine::kWhite);
    st::body(w, ride, "CoinsLabel", {60, 156, 200, 34}, "COINS", 22, st::kMuted);
    p.drift->Coins_Reward = st::heading(w, ride, "Coins", {300, 150, 160, 40}, "0", 32, st::kGold);
    // The level reward's rows, each hidden by the level controller when the ride's record pays none.
    GameObject* rewardRow = engine::makeUiObject(w, ride, "RewardRow");
    st::body(w, rewardRow, "RewardLabel", {60, 202, 200, 34}, "LEVEL REWARD", 22, st::kMuted);
    p.level->Game_Elements.levelCompleteReward =
        st::heading(w, rewardRow, "Reward", {300, 196, 160, 40}, "0", 32, st::kGold);
    // The amount and its row go to separate fields: the text to write the number, the row to
    // switch label and number off together.
    p.level->Game_Elements.gameCompleteRewardCoinsObj = rewardRow;
    // The rows add no offset of their own, so their labels continue the card's step of 46: 110,
    // 156, 202, 248. Positions are fixed, so a hidden reward row leaves a gap and the gems do not
    // move up.
    GameObject* gemRow = engine::makeUiObject(w, ride, "GemRow");
    st::body(w, gemRow, "GemsLabel", {60, 248, 200, 34}, "GEMS", 22, st::kMuted);
    p.level->Game_Elements.levelCompleteGem =
        st::heading(w, gemRow, "Gems", {300, 242, 160, 40}, "0", 32, st::kBlue);
    p.level->Game_Elements.gameCompleteRewardGemsObj = gemRow;
    auto* twiceDrift = p.driftPanel->addComponent<game::double_coins>();
    // The doubler works on the same text the scorer writes, so this must come after Coins_Reward
    // is set above; earlier, it would copy an empty field.
    twiceDrift->coins = p.drift->Coins_Reward;
    st::button(w, ride, "Double", {100, 300, 300, 60}, "DOUBLE COINS", st::kBlue,
               call(Ref<game::double_coins>(twiceDrift), &game::double_coins::double_drift), 26);
    // Separate from the button above: that one calls the doubler for the drift coins, this one the
    // level controller, which also gets the button's object.
    p.level->Game_Elements.doubleRewardBtn =
        &st::button(w, ride, "DoubleReward", {100, 372, 300, 60}, "2X REWARD", st::kBlue,
                    call(level, &game::VT_GameController::doubleRewardBtn), 26)
             ->gameObject();
    menuButton(ride, {100, 462, 300, 60});
    p.drift->levelcomplete = p.driftPanel;
    // The scorer and the level controller share this one panel. The controller's LevelComplete is
    // thus the drift results, not p.completePanel, which belongs to the stunt levels and is
    // reached through Parts.
    p.level->Game_Elements.LevelComplete = p.driftPanel;
    hidden(p.driftPanel);

    p.driftFailedPanel = panel(w, panels, "RideOver");
    engine::Image* over = st::card(w, p.driftFailedPanel, "Card", {390, 120, 500, 420});
    st::heading(w, over, "Title", {0, 24, 500, 70}, "RIDE OVER", 52, st::kRed, TextAlign::Center);
    p.drift->total_score1 =
        st::heading(w, over, "Score", {0, 110, 500, 40}, "0", 32, engine::kWhite, TextAlign::Center);
    p.drift->Coins_Reward1 =
        st::heading(w, over, "Coins", {0, 160, 500, 40}, "0", 32, st::kGold, TextAlign::Center);
    st::button(w, over, "Retry", {100, 230, 300, 70}, "RETRY", st::kOrange,
               call(level, &game::VT_GameController::restart), 30, st::kInk);
    menuButton(over, {100, 314, 300, 60});
    // Likewise, the controller's LevelFailed is the ride-over panel, while the stunt levels'
    // p.failedPanel stays in Parts alone.
    p.level->Game_Elements.LevelFailed = p.driftFailedPanel;
    hidden(p.driftFailedPanel);

    // The banners of the level controller's finish and time-up: for a second, above the card.
    auto banner = [&](const char* name, const char* text, engine::Vec4 colour) {
        GameObject* b = hidden(engine::makeUiObject(w, panels, name));
        // The text spans y = 6 to 76 and the results card starts at 80, so a banner does not
        // overlap it. It has no shade, so the picture behind stays bright.
        st::heading(w, b, "Text", {0, 6, 1280, 70}, text, 60, colour, TextAlign::Center);
        return b;
    };
    p.level->Game_Elements.levelCompleteText = banner("RideCompleteBanner", "RIDE COMPLETE!", st::kGold);
    p.level->Game_Elements.levelFailedText = banner("TimeUpBanner", "TIME UP!", st::kRed);

    // The note of a payment, under the coins and beside the speedometer, over the result cards.
    st::cashToast(w, panels, {896, 96, 190, 48});

    p.loading = panel(w, panels, "Loading");
    st::heading(w, p.loading, "Text", {0, 320, 1280, 80}, "LOADING...", 56, engine::kWhite,
                TextAlign::Center);
    // At 22 it lies one above the pause panel's 21, so a restart or a return to the menu chosen
    // while paused is covered too.
    p.loading->addComponent<engine::Canvas>()->sortOrder = kPauseSortOrder + 1;
    p.level->Game_Elements.LoadingScreen = p.loading;
    hidden(p.loading);
}

} // namespace scenes::vtplay
