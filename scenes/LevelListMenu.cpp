/*
 * Builds a set of menu screens as sibling UI objects under one root, with a stand in the world for
 * the car on show. buildLevelListMenu creates the empty screens first and gives them to the
 * MainMenu component, then runs one builder per screen. The buttons call MainMenu, CarsManager or
 * LevelManager, which share the work of moving between screens. The exception is the button back
 * to the hub: buildMain leaves it without an action, and wireHub connects it at the end. The root
 * stays hidden until the hub's own button turns it on.
 */
#include "scenes/LevelListMenu.h"

#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Document.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/RawImage.h"
#include "game/ads/LoadCp.h"
#include "game/garage/CarsManager.h"
#include "game/menus/LevelManager.h"
#include "game/menus/MainMenu.h"
#include "game/menus/VT_SoundManager.h"
#include "game/state/GamePlayDataManager.h"
#include "game/state/Keys.h"
#include "game/state/cashUpdate.h"
#include "scenes/ButtonCalls.h"
#include "scenes/MenuStyle.h"
#include "scenes/SceneKit.h"
#include "scenes/TemplateCars.h"

#include <memory>
#include <string>

namespace scenes::levellistmenu {

using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::TextAlign;
using engine::Vec3;
using engine::Vec4;
namespace st = style;

namespace {

// ---- the screens ----

/// What the builders hand to each other.
struct Parts {
    GameObject* root = nullptr;
    // The hub and its showroom come from the caller and may be null. The other fields are set in
    // buildLevelListMenu before the first builder runs.
    GameObject* hub = nullptr;
    GameObject* hubShowroom = nullptr;
    GameObject* stand = nullptr;
    GameObject* main = nullptr;
    GameObject* cars = nullptr;
    GameObject* modes = nullptr;
    GameObject* levels = nullptr;
    GameObject* settings = nullptr;
    GameObject* exit = nullptr;
    GameObject* promotion = nullptr;
    GameObject* loading = nullptr;
    game::MainMenu* menu = nullptr;
};

// The action keeps a Ref and tests it at every press, so it does nothing once the object is gone.
// Whether it shows or hides is fixed when the action is made; the OK and X buttons pass false to
// close their panel.
std::function<void()> show(GameObject* object, bool shown) {
    return [o = Ref<GameObject>(object), shown] {
        if (o) {
            o->setActive(shown);
        }
    };
}

/// The wallet pill of the level-list screens, showing "Cash".
void cashPill(engine::World& w, GameObject* parent) {
    // The updater sits on the same object as the text it is given, so it is switched on and off
    // with its screen. Each screen that shows the wallet makes a pill of its own.
    engine::Text* cash = st::levelCashPill(w, parent, {1010, 24, 246, 60});
    cash->gameObject().addComponent<game::cashUpdate>()->CashText = cash;
}

void backButton(engine::World& w, GameObject* parent, std::function<void()> action) {
    st::button(w, parent, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate, std::move(action), 26);
}

// This is the one screen builder that does not hide its screen at the end. The root is hidden
// instead, so the main screen is ready as soon as the root is shown.
void buildMain(engine::World& w, Parts& p) {
    GameObject* s = p.main;
    engine::makePanel(w, s, "Backdrop", engine::Canvas::referenceRect(), st::kNight);
    st::road(w, s, 520);
    // The action is empty on purpose: wireHub looks this button up by the name "Hub" and adds the
    // tap there. Renaming it here alone would break that lookup.
    st::button(w, s, "Hub", {40, 28, 170, 64}, "< HUB", st::kSlate, {}, 26);
    // Drawn before the title and offset by 6 units to the right and down, so the title lies on top
    // and the shadow shows at its edges.
    st::heading(w, s, "TitleShadow", {66, 114, 900, 110}, "LEVEL RUN", 96, {0.0f, 0.0f, 0.0f, 0.6f});
    st::heading(w, s, "Title", {60, 108, 900, 110}, "LEVEL RUN", 96, st::kBlue);
    st::body(w, s, "Tagline", {64, 214, 700, 40}, "Nineteen courses, coins on the way, one finish.", 28);
    cashPill(w, s);
    // The same screen numbers are used throughout: 0 on entry from the hub, 1 here and for the
    // mode screen's back button, 2 for the level screen's back button, 3 for the "Levels" card.
    // Changing one means changing the others and MainMenu together.
    st::button(w, s, "Play", {60, 290, 400, 110}, "PLAY", st::kOrange,
               call(p.menu, &game::MainMenu::goToNextBackScreen, 1), 60, st::kInk);
    st::button(w, s, "Endless", {480, 290, 400, 110}, "ENDLESS DRIVE", st::kGreen,
               call(p.menu, &game::MainMenu::EndlessMode), 40, st::kInk);
    // The argument is "Setting", without the final s of the panel object's name.
    st::button(w, s, "Settings", {60, 422, 190, 74}, "SETTINGS", st::kBlue,
               call(p.menu, &game::MainMenu::panelOpen, std::string("Setting")), 26);
    st::button(w, s, "Exit", {270, 422, 190, 74}, "EXIT", st::kRed,
               call(p.menu, &game::MainMenu::panelOpen, std::string("Exit")), 26);
}

/// One statistics bar of the car shop: a caption over a track, returning the fill.
engine::Image* statBar(engine::World& w, GameObject* parent, const std::string& name, const char* caption,
                       float y) {
    // The returned bar is as wide as its track and fills horizontally, so a value is shown through
    // its fill amount and not by resizing it. Track and bar are no raycast targets, so they do not
    // catch taps.
    st::body(w, parent, name + "Caption", {24, y, 292, 28}, caption, 22, engine::kWhite);
    engine::Image* track =
        engine::makePanel(w, parent, name + "Track", {24, y + 30, 292, 16}, {0, 0, 0, 0.5f});
    track->cornerRadius = 8.0f;
    track->raycastTarget = false;
    engine::Image* bar = engine::makePanel(w, track, name, {0, 0, 292, 16}, st::kOrange);
    bar->cornerRadius = 8.0f;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->raycastTarget = false;
    return bar;
}

// The shop, the show room and the cash warning are siblings made in this order, so the warning and
// its shade draw over the other two. The shop component receives references to all three.
void buildCars(engine::World& w, Parts& p) {
    GameObject* screen = p.cars;
    GameObject* shopUi = engine::makeUiObject(w, screen, "Shop");
    GameObject* showRoom = engine::makeUiObject(w, screen, "ShowRoom");
    GameObject* notEnough = engine::makeUiObject(w, screen, "NotEnoughCash");
    GameObject* shopObject = buildCarShop(w, screen);
    // Both ways out of buildCarShop return an object with a CarsManager, so this pointer needs no
    // null check.
    auto* shop = shopObject->getComponent<game::CarsManager>();

    backButton(w, shopUi, call(shop, &game::CarsManager::changeScreen, 0));
    st::heading(w, shopUi, "Heading", {236, 28, 700, 64}, "CHOOSE YOUR CAR", 54);
    cashPill(w, shopUi);
    engine::Image* stats = st::card(w, shopUi, "Stats", {40, 140, 340, 300});
    // The bars start 68 units apart and each takes 46 from its caption to the bottom of its track.
    // The last one runs from 224 to 270, inside a card 300 high.
    shop->Acceleration = statBar(w, &stats->gameObject(), "Acceleration", "ACCELERATION", 20);
    shop->Handling = statBar(w, &stats->gameObject(), "Handling", "HANDLING", 88);
    shop->Grip = statBar(w, &stats->gameObject(), "Grip", "GRIP", 156);
    shop->TopSpeed = statBar(w, &stats->gameObject(), "TopSpeed", "TOP SPEED", 224);

    st::button(w, shopUi, "Previous", {420, 300, 100, 120}, "<", {0.0f, 0.0f, 0.0f, 0.55f},
               call(shop, &game::CarsManager::carSelectionBtn, -1), 64);
    st::button(w, shopUi, "Next", {1140, 300, 100, 120}, ">", {0.0f, 0.0f, 0.0f, 0.55f},
               call(shop, &game::CarsManager::carSelectionBtn, 1), 64);

    // The bottom row is 96 units high, so it ends 14 units above the advertising banner.
    const float row = st::kAdBannerTop - 110;
    engine::Image* frame = st::card(w, shopUi, "PriceFrame", {40, row, 340, 96});
    // The text starts empty; the shop component holds it as its place for the price.
    shop->Price = st::heading(w, frame, "Price", {0, 22, 340, 52}, "", 34, st::kGold, TextAlign::Center);
    // The next step is for an owned car: it lies under the buy button, which goes once the car is owned.
    st::button(
        w, shopUi, "Select", {920, row, 320, 96}, "SELECT", st::kGreen,
        [shop = Ref<game::CarsManager>(shop)] {
            // Ownership is tested at the press and not when the button is built, because both the
            // car on show and what the player owns change while the screen is open.
            if (shop && game::CarsManager::owned(game::CarsManager::vehicleNum)) {
                shop->changeScreen(2);
            }
        },
        44, st::kInk);
    // Has the same rectangle as "Select" and must be made after it: in the other order SELECT
    // would cover BUY for a car not yet owned.
    GameObject* buy = &st::button(w, shopUi, "Buy", {920, row, 320, 96}, "BUY", st::kOrange,
                                  call(shop, &game::CarsManager::carBuy), 44, st::kInk)
                           ->gameObject();

    st::dimmer(w, notEnough, "Shade");
    engine::Image* card = st::card(w, notEnough, "Card", {340, 210, 600, 300});
    st::heading(w, card, "Heading", {0, 40, 600, 64}, "Not enough cash", 46, engine::kWhite,
                TextAlign::Center);
    st::body(w, card, "Body", {0, 110, 600, 40}, "Collect coins in the levels and come back.", 24, st::kMuted,
             TextAlign::Center);
    // Closes the box without calling the shop, so the player returns to the screen underneath.
    st::button(w, card, "Ok", {190, 190, 220, 72}, "OK", st::kSlate, show(notEnough, false), 32);
    notEnough->setActive(false);

    // A child of the show room, so it is seen only while both are active. Both are hidden below,
    // and the shop gets a separate reference to each.
    GameObject* bought = engine::makeUiObject(w, showRoom, "Unlocked");
    // A band under the words keeps them clear of the skyline's lights.
    engine::makePanel(w, bought, "Band", {0, 50, 1280, 170}, {0.0f, 0.0f, 0.0f, 0.55f})->raycastTarget =
        false;
    st::heading(w, bought, "Heading", {0, 60, 1280, 90}, "NEW CAR!", 80, st::kGold, TextAlign::Center);
    st::body(w, bought, "Body", {0, 160, 1280, 40}, "It is yours: take it to the levels.", 28, engine::kWhite,
             TextAlign::Center);
    st::button(w, showRoom, "Continue", {920, row, 320, 96}, "CONTINUE", st::kOrange,
               call(shop, &game::CarsManager::backtoCarSelection), 40, st::kInk);
    showRoom->setActive(false);
    bought->setActive(false);

    // These references are set before the shop object is switched on further down, so the
    // component does not wake with them empty.
    shop->_mainMenu = p.menu;
    shop->buyButton = buy;
    shop->carShowRoom = showRoom;
    shop->carSelectionCanvas = shopUi;
    shop->carSuccessed = bought;
    shop->dontEnoughCash = notEnough;
    // The car stands on the hub's showroom spot, turned as the hub's turntable starts.
    GameObject* point = w.createObject("LevelListCarPoint", p.stand);
    // The point is a child of the stand, so these values are relative to it: the car point keeps
    // its place if the stand is moved to another showroom.
    point->transform().setLocalPosition({0.0f, 0.8f, 0.0f});
    point->transform().setLocalEulerAngles({0.0f, 150.0f, 0.0f});
    shop->carPoint = point;
    shop->parentObject = p.stand;
    // Awakes with the screen the first time it opens.
    shopObject->setActive(true);
    screen->setActive(false);
}

void buildModes(engine::World& w, Parts& p) {
    GameObject* s = p.modes;
    // The car of the shop still stands behind; the shade keeps it back.
    st::dimmer(w, s, "Shade")->color = {0.0f, 0.0f, 0.0f, 0.45f};
    backButton(w, s, call(p.menu, &game::MainMenu::goToNextBackScreen, 1));
    st::heading(w, s, "Heading", {236, 28, 800, 64}, "CHOOSE A MODE", 54);
    cashPill(w, s);
    struct Card {
        const char* name;
        const char* title;
        const char* text;
        Vec4 colour;
        std::function<void()> play;
    };
    // The colour serves both the strip and the button, and the action is the one its PLAY button
    // runs. "Endless" calls the same method as the main screen's ENDLESS DRIVE button, so both
    // lead to the same drive.
    const Card cards[2] = {
        {"Levels", "LEVELS",
         "Nineteen courses of\ncoins, hurdles and\ncheckpoints, each\nharder than the last.", st::kOrange,
         call(p.menu, &game::MainMenu::goToNextBackScreen, 3)},
        {"Endless", "ENDLESS", "One road that never\nends, and traffic.\nHow far can you go?", st::kGreen,
         call(p.menu, &game::MainMenu::EndlessMode)},
    };
    for (int k = 0; k < 2; ++k) {
        const Card& m = cards[k];
        // The cards start at x = 250 and x = 670 and are 360 wide, so the second ends at 1030 and
        // both margins of the 1280-wide screen are 250.
        engine::Image* c = st::card(w, s, m.name, {250.0f + 420.0f * static_cast<float>(k), 140, 360, 440});
        engine::Image* strip = engine::makePanel(w, c, "Strip", {18, 18, 324, 10}, m.colour);
        strip->cornerRadius = 5.0f;
        st::heading(w, c, "Title", {0, 50, 360, 50}, m.title, 36, engine::kWhite, TextAlign::Center);
        st::body(w, c, "Text", {0, 120, 360, 160}, m.text, 26, st::kMuted, TextAlign::Center);
        st::button(w, c, "Play", {70, 340, 220, 72}, "PLAY", m.colour, m.play, 34, st::kInk);
    }
    s->setActive(false);
}

void buildLevels(engine::World& w, Parts& p) {
    GameObject* s = p.levels;
    st::dimmer(w, s, "Shade")->color = {0.0f, 0.0f, 0.0f, 0.55f};
    backButton(w, s, call(p.menu, &game::MainMenu::goToNextBackScreen, 2));
    st::heading(w, s, "Heading", {236, 28, 700, 64}, "LEVELS", 54);
    cashPill(w, s);
    auto* list = s->addComponent<game::LevelManager>();
    // Ten to a row, two rows.
    constexpr float kSize = 96.0f;
    // For k = 12 the column is 2 and the row 1, which gives x = 302 and y = 280. Two rows hold 20
    // buttons; a twenty-first would start at y = 410 and run into the hint at 420.
    for (int k = 0; k < kLevelButtons; ++k) {
        const float x = 70.0f + 116.0f * static_cast<float>(k % 10);
        const float y = 150.0f + 130.0f * static_cast<float>(k / 10);
        // Behind its button: the ring frames the chosen level.
        engine::Image* ring = engine::makePanel(w, s, "Ring " + std::to_string(k + 1),
                                                {x - 6, y - 6, kSize + 12, kSize + 12}, st::kGold);
        ring->cornerRadius = 22.0f;
        ring->raycastTarget = false;
        // The label counts from 1 but selectLevel gets the index from 0: the button "Level 13"
        // passes 12.
        engine::Button* b =
            st::button(w, s, "Level " + std::to_string(k + 1), {x, y, kSize, kSize}, std::to_string(k + 1),
                       st::kBlue, call(list, &game::LevelManager::selectLevel, k), 40);
        // The cover is a child of the button and hides its label, which is why it repeats the
        // number. It is no raycast target, so a tap on a locked level still goes to the button and
        // selectLevel has to deal with it.
        engine::Image* lock =
            engine::makePanel(w, b, "Lock", {0, 0, kSize, kSize}, {0.09f, 0.10f, 0.15f, 1.0f});
        lock->cornerRadius = 18.0f;
        lock->raycastTarget = false;
        st::heading(w, lock, "Number", {0, 12, kSize, 40}, std::to_string(k + 1), 30, st::kMuted,
                    TextAlign::Center);
        st::body(w, lock, "Locked", {0, 56, kSize, 30}, "LOCKED", 18, st::kMuted, TextAlign::Center);
        // The three lists grow together, so entry k in each belongs to the same level. Skipping an
        // entry in one of them would shift the locks or rings against the buttons.
        list->levels.emplace_back(&b->gameObject());
        list->lockImages.emplace_back(&lock->gameObject());
        list->selected.emplace_back(&ring->gameObject());
    }
    st::body(w, s, "Hint", {70, 420, 1140, 36}, "Finish a level to open the next one.", 24, st::kMuted,
             TextAlign::Center);
    st::button(w, s, "Play", {920, st::kAdBannerTop - 110, 320, 96}, "PLAY", st::kOrange,
               call(list, &game::LevelManager::gotoGameplay), 50, st::kInk);
    // The loading panel is still empty at this point; buildLoading fills the same object later, so
    // the reference stays good.
    list->loadingPanel = p.loading;
    s->setActive(false);
}

/// A settings choice: a button whose children "Select" and "Unselect" are its two looks.
std::pair<GameObject*, GameObject*> choice(engine::World& w, GameObject* parent, const std::string& name,
                                           const Rect& r, const std::string& label,
                                           std::function<void()> action) {
    // The button itself is clear and has no label, because its two children carry the look and the
    // text. They cover the same area, so one of them should be active at a time.
    engine::Button* b = st::button(w, parent, name, r, "", st::kClear, std::move(action));
    engine::Image* on = engine::makePanel(w, b, "Select", {0, 0, r.w, r.h}, st::kOrange);
    on->cornerRadius = 16.0f;
    on->raycastTarget = false;
    st::heading(w, on, "Label", {0, 0, r.w, r.h}, label, 26, st::kInk, TextAlign::Center);
    engine::Image* off = engine::makePanel(w, b, "Unselect", {0, 0, r.w, r.h}, st::kSlate);
    off->cornerRadius = 16.0f;
    off->raycastTarget = false;
    st::heading(w, off, "Label", {0, 0, r.w, r.h}, label, 26, engine::kWhite, TextAlign::Center);
    // A new choice starts unselected; buildSettings then lights the stored one. The result is the
    // selected look first and the unselected look second, the order that wire expects.
    on->gameObject().setActive(false);
    return {&on->gameObject(), &off->gameObject()};
}

void buildSettings(engine::World& w, Parts& p) {
    GameObject* panel = p.settings;
    st::dimmer(w, panel, "Shade");
    engine::Image* c = st::card(w, panel, "Card", {190, 110, 900, 440});
    st::heading(w, c, "Heading", {50, 30, 600, 64}, "SETTINGS", 50);
    st::button(w, c, "Close", {814, 26, 60, 60}, "X", st::kSlate, show(panel, false), 30);
    GameObject* card = &c->gameObject();
    game::MainMenu* m = p.menu;
    st::heading(w, c, "QualityLabel", {50, 140, 220, 64}, "QUALITY", 28);
    // Takes the menu's fields by reference, so the assignments land in MainMenu itself. The menu
    // needs both looks of a choice to swap them.
    auto wire = [](Ref<GameObject>& on, Ref<GameObject>& off, std::pair<GameObject*, GameObject*> looks) {
        on = looks.first;
        off = looks.second;
    };
    wire(m->lowSelect, m->lowUnselect,
         choice(w, card, "Low", {280, 140, 180, 64}, "LOW", call(m, &game::MainMenu::LowGraphics)));
    wire(m->mediumSelect, m->mediumUnselect,
         choice(w, card, "Medium", {480, 140, 180, 64}, "MEDIUM", call(m, &game::MainMenu::MediumGraphics)));
    wire(m->highSelect, m->highUnselect,
         choice(w, card, "High", {680, 140, 180, 64}, "HIGH", call(m, &game::MainMenu::HighGraphics)));
    st::heading(w, c, "SteeringLabel", {50, 260, 220, 64}, "STEERING", 28);
    wire(m->controlBtnSelect, m->controlBtnUnselect,
         choice(w, card, "Buttons", {280, 260, 280, 64}, "BUTTONS", call(m, &game::MainMenu::buttonActive)));
    wire(m->stearingBtnSelect, m->stearingBtnUnselect,
         choice(w, card, "Wheel", {580, 260, 280, 64}, "WHEEL", call(m, &game::MainMenu::steeringActive)));
    // The menu applies a choice only when it is made; the panel shows the stored one.
    const int graphics = engine::Preferences::getInt(game::keys::Graphics, 0);
    // This table copies the Refs, so it has to come after the wire calls; before them it would
    // hold empty ones.
    const Ref<GameObject> qualityLooks[3][2] = {{m->lowSelect, m->lowUnselect},
                                                {m->mediumSelect, m->mediumUnselect},
                                                {m->highSelect, m->highUnselect}};
    for (int k = 0; k < 3; ++k) {
        // Stored qualities count from 1: a stored 2 lights MEDIUM, where k is 1, and leaves LOW
        // and HIGH unselected. With nothing stored the value is 0 and no button is lit.
        qualityLooks[k][0]->setActive(graphics == k + 1);
        qualityLooks[k][1]->setActive(graphics != k + 1);
    }
    // Without a stored steering choice both buttons keep the unselected look that choice gave
    // them. A stored 1 lights WHEEL, and any other stored value lights BUTTONS.
    if (engine::Preferences::hasKey(game::keys::Stearing)) {
        const bool wheel = engine::Preferences::getInt(game::keys::Stearing, 0) == 1;
        m->stearingBtnSelect->setActive(wheel);
        m->stearingBtnUnselect->setActive(!wheel);
        m->controlBtnSelect->setActive(!wheel);
        m->controlBtnUnselect->setActive(wheel);
    }
    st::body(w, c, "Note", {50, 360, 800, 40}, "Your choices are kept for the next drive.", 22);
    panel->setActive(false);
}

void buildExit(engine::World& w, Parts& p) {
    st::dimmer(w, p.exit, "Shade");
    engine::Image* c = st::card(w, p.exit, "Card", {340, 210, 600, 300});
    st::heading(w, c, "Heading", {0, 40, 600, 64}, "Leave Tarmac?", 46, engine::kWhite, TextAlign::Center);
    st::body(w, c, "Body", {0, 110, 600, 40}, "Your cars and levels are saved.", 24, st::kMuted,
             TextAlign::Center);
    // The cast picks the form of exit that takes an int, so the call is not left to overload
    // resolution. NO passes 2 and YES passes 1.
    const auto exitWith = static_cast<void (game::MainMenu::*)(int)>(&game::MainMenu::exit);
    st::button(w, c, "No", {60, 190, 220, 72}, "NO", st::kSlate, call(p.menu, exitWith, 2), 32);
    st::button(w, c, "Yes", {320, 190, 220, 72}, "YES", st::kRed, call(p.menu, exitWith, 1), 32);
    p.exit->setActive(false);
}

void buildPromotion(engine::World& w, Parts& p) {
    GameObject* panel = p.promotion;
    st::dimmer(w, panel, "Shade");
    engine::Image* c = st::card(w, panel, "Card", {190, 120, 900, 460});
    st::heading(w, c, "Heading", {50, 30, 700, 60}, "MORE GAMES", 46);
    engine::Button* close =
        st::button(w, c, "Close", {814, 26, 60, 60}, "X", st::kSlate, show(panel, false), 30);
    // The tiles start at x = 60, 330 and 600, each 240 wide, so the last ends at 840 and leaves
    // the same 60 units of the card free on the right as on the left.
    for (int k = 0; k < 3; ++k) {
        const Rect r{60.0f + 270.0f * static_cast<float>(k), 120, 240, 240};
        engine::Image* slot =
            engine::makePanel(w, c, "Slot " + std::to_string(k), r, {0.12f, 0.15f, 0.24f, 1.0f});
        slot->cornerRadius = 18.0f;
        // The dots lie in the slot behind the picture, which is made after it at the same place
        // and so draws over them.
        st::body(w, slot, "Waiting", {0, 0, r.w, r.h}, "...", 30, st::kMuted, TextAlign::Center);
        auto* picture = engine::makeWidget<engine::RawImage>(w, c, "Tile " + std::to_string(k), r);
        // Picture, button and LoadCp share one object, so the whole tile can be tapped. The button
        // gets the same rectangle as the picture.
        auto* tileButton = picture->gameObject().addComponent<engine::Button>();
        tileButton->setLocalRect(r);
        auto* tile = picture->gameObject().addComponent<game::LoadCp>();
        tile->CpID = k;
        tile->YourRawImage = picture;
        // This button is put together by hand and not by st::button, so its click sound and its
        // action are both attached here.
        tileButton->onClick.addListener([] { game::VT_SoundManager::playClick(); });
        st::onTap(tileButton, call(tile, &game::LoadCp::OpenLink));
    }
    st::body(w, c, "Note", {0, 390, 900, 40}, "Tap a game to see it in the store.", 22, st::kMuted,
             TextAlign::Center);
    // The way out comes a while after the panel.
    close->gameObject().setActive(false);
    // The menu receives the panel together with the hidden close button. Nothing in this builder
    // shows that button again, so without this reference the panel would have no way out.
    p.menu->promotionPanel = panel;
    p.menu->crossButton = &close->gameObject();
    panel->setActive(false);
}

// This screen is the last sibling under the root, so its nearly opaque backdrop covers whatever
// screen was open. MainMenu and LevelManager both hold a reference to it.
void buildLoading(engine::World& w, Parts& p) {
    engine::makePanel(w, p.loading, "Backdrop", engine::Canvas::referenceRect(),
                      {st::kNight.x, st::kNight.y, st::kNight.z, 0.96f});
    st::heading(w, p.loading, "Text", {0, 320, 1280, 80}, "LOADING...", 56, engine::kWhite,
                TextAlign::Center);
    p.loading->setActive(false);
}

/// Into the level-list screens from the hub, and back.
void wireHub(engine::World& w, Parts& p) {
    // Everything is captured as a Ref by value, because Parts is a local of buildLevelListMenu and
    // is gone when a button is pressed. Both directions use this one action: true enters the level
    // list, false returns to the hub.
    auto enter = [root = Ref<GameObject>(p.root), hub = Ref<GameObject>(p.hub),
                  hubShowroom = Ref<GameObject>(p.hubShowroom), stand = Ref<GameObject>(p.stand),
                  menu = Ref<game::MainMenu>(p.menu)](bool in) {
        if (!root || !menu) {
            return;
        }
        // The hub and its showroom are optional, so each is tested by itself. They are switched
        // opposite to the stand and the root, so one side is on show at a time.
        if (hub) {
            hub->setActive(!in);
        }
        if (hubShowroom) {
            hubShowroom->setActive(!in);
        }
        stand->setActive(in);
        // The root is switched on before the menu is called below, because the MainMenu component
        // sits on that root and would otherwise be asked to change screens while inactive.
        root->setActive(in);
        if (in) {
            menu->goToNextBackScreen(0);
        } else {
            // The level-list car shop speeds its screens up; the hub runs at the normal pace.
            engine::Time::setTimeScale(1.0f);
        }
    };
    // Without a hub there is no object to put the entry button on, so it is left out. The button
    // on the main screen is connected in either case.
    if (p.hub != nullptr) {
        st::button(
            w, p.hub, "LevelRun", {480, 466, 300, 64}, "LEVEL RUN  >", st::kBlue, [enter] { enter(true); },
            26);
    }
    // Relies on buildMain having run, since that is where the button called "Hub" is made.
    st::onTap(p.main->findChild("Hub")->getComponent<engine::Button>(), [enter] { enter(false); });
}

} // namespace

// The result is not null and carries a CarsManager, from the content file or made empty here. The
// caller sets the component's references and then switches the object on.
GameObject* buildCarShop(engine::World& w, GameObject* parent) {
    // The shop's cars are the stunt garage's models: their prefabs are registered when that list is read.
    (void)vt::templateCars();
    const auto doc = engine::content::ContentLibrary::get(kCarsFile);
    if (doc != nullptr) {
        engine::content::Report report(doc->file());
        for (GameObject* root : engine::content::build(*doc, w, report, parent)) {
            // The first root with a CarsManager is taken as the shop. Other roots built from the
            // content stay under the parent.
            if (root->getComponent<game::CarsManager>() != nullptr) {
                return root;
            }
        }
    }
    engine::log().warn("level-list menu: no car shop in {}; the shop opens empty", kCarsFile);
    GameObject* shop = w.createObject("CarShop", parent);
    // Switched off before the component is added, so it does not wake until buildCars has filled
    // in its references.
    shop->setActive(false);
    shop->addComponent<game::CarsManager>();
    return shop;
}

void buildLevelListMenu(engine::World& w, engine::UiParent canvas, GameObject* hub, GameObject* hubShowroom) {
    // Parts lives only for this call. What must last longer is stored in the components or
    // captured by the buttons.
    Parts p;
    p.hub = hub;
    p.hubShowroom = hubShowroom;
    // The car on show stands where the hub's turntable does, on a floor of its own.
    p.stand = w.createObject("LevelListShowroom");
    // Without a hub showroom the stand stays at the origin.
    if (hubShowroom != nullptr) {
        p.stand->transform().setPosition(hubShowroom->transform().position());
    }
    // The slab is 1 unit thick and centred half a unit down, so its top is level with the stand's
    // own origin.
    solidBox(w, p.stand, "Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    p.stand->setActive(false);

    p.root = engine::makeUiObject(w, canvas, "LevelList");
    p.root->addComponent<game::GamePlayDataManager>();
    p.menu = p.root->addComponent<game::MainMenu>();
    // Every screen exists before a button names one; later siblings draw on top.
    p.main = engine::makeUiObject(w, p.root, "MainMenu");
    p.cars = engine::makeUiObject(w, p.root, "CarSelection");
    p.modes = engine::makeUiObject(w, p.root, "ModeSelection");
    p.levels = engine::makeUiObject(w, p.root, "LevelSelection");
    p.settings = engine::makeUiObject(w, p.root, "Settings");
    p.exit = engine::makeUiObject(w, p.root, "Exit");
    p.promotion = engine::makeUiObject(w, p.root, "Promotion");
    p.loading = engine::makeUiObject(w, p.root, "Loading");
    // The promotion panel is not in this list: buildPromotion gives it to the menu along with its
    // close button.
    game::MainMenu* m = p.menu;
    m->mainMenu = p.main;
    m->carSelection = p.cars;
    m->modeSelection = p.modes;
    m->LevelSelection = p.levels;
    m->exitPanel = p.exit;
    m->settingPanel = p.settings;
    m->loadingPanelInGame = p.loading;

    // The builders read the menu and the screens from Parts, so they come after the lines above.
    // Of the calls below, wireHub must follow buildMain.
    buildMain(w, p);
    buildCars(w, p);
    buildModes(w, p);
    buildLevels(w, p);
    buildSettings(w, p);
    buildExit(w, p);
    buildPromotion(w, p);
    buildLoading(w, p);
    wireHub(w, p);
    // Hidden last, once everything is built and wired; the main screen below it stays active and
    // appears with it.
    p.root->setActive(false);
}

} // namespace scenes::levellistmenu
