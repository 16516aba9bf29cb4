/*
 * Builds the garage: a turntable with the player's cars and, over it, the car list, the
 * customization shop and the stunt showroom with their loading panels. The first step makes the
 * stage and one model per car, the second makes the empty panels and the components that run them,
 * and the third fills the panels and hands the components their objects, prices and camera views.
 * The steps share one Parts. The order counts, because the shop and the list read the models, and
 * the screens' buttons refer to each other's panels. Button actions keep their own references and
 * copies, so they do not need Parts once the scene is built.
 */
#include "scenes/VtGarageScene.h"

#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Document.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"
#include "game/garage/PlayerCustomization.h"
#include "game/garage/StoredLook.h"
#include "game/garage/Turntable.h"
#include "game/garage/VT_Customization.h"
#include "game/garage/VT_PlayerSelection.h"
#include "game/garage/garageset.h"
#include "game/menus/LoadScene.h"
#include "game/state/CashUpdate.h"
#include "game/state/Keys.h"
#include "scenes/AdPlacements.h"
#include "scenes/ButtonCalls.h"
#include "scenes/MenuStyle.h"
#include "scenes/SceneKit.h"
#include "scenes/TemplateCars.h"

#include <memory>
#include <string>
#include <vector>

namespace scenes {

using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::TextAlign;
using engine::Vec3;
using engine::Vec4;
namespace st = style;

namespace {

constexpr const char* kGarageFile = "template/garage.json";

// What the build steps hand to each other. The pointers own nothing; the objects belong to the
// world. The stage step fills the first group, and the later steps fill the second.
struct Parts {
    std::vector<vt::TemplateCar> cars;

    // the stage
    GameObject* camera = nullptr;
    GameObject* stage = nullptr;
    GameObject* turntable = nullptr;
    GameObject* carsOnShow = nullptr; ///< the list's cars, off the stage while the stunt showroom is open
    // One entry per car, in the order of `cars`, so one index serves both lists and the
    // selection's current car.
    std::vector<GameObject*> models;
    GameObject* point = nullptr; ///< where the stunt showroom stands its copy
    GameObject* viewSelection = nullptr;
    GameObject* viewColour = nullptr;
    GameObject* viewTyres = nullptr;
    GameObject* viewSpoiler = nullptr;

    // the screens
    GameObject* controller = nullptr;
    game::VT_PlayerSelection* selection = nullptr;
    game::VT_Customization* customization = nullptr;
    game::garageset* stunt = nullptr;
    engine::Canvas* canvas = nullptr;
    GameObject* selectionPanel = nullptr;
    GameObject* customizationPanel = nullptr;
    GameObject* stuntPanel = nullptr;
    GameObject* loading = nullptr;
    GameObject* testDriveLoading = nullptr;
    // This text and the price unit are made in buildSelection and are null before it runs.
    engine::Text* caption = nullptr;
    engine::Text* priceUnit = nullptr;
};

// Does nothing for null, so a button action can pass on a reference whose object may be gone.
void setShown(GameObject* o, bool shown) {
    if (o != nullptr) {
        o->setActive(shown);
    }
}

/// A wallet pill at the top right: coins, or gems beside them, kept up to date.
engine::Text* walletPill(engine::World& w, engine::UiParent parent, bool coins) {
    if (coins) {
        return st::coinPill(w, parent, {1010, 24, 246, 60});
    }
    // The gems pill runs from x 760 to 990 and the coin pill starts at 1010, so the two stand side
    // by side with a gap of 20.
    engine::Text* amount =
        st::walletPill(w, parent, "Gems", {760, 24, 230, 60}, "G", "GEMS", {0.45f, 0.85f, 1.0f, 1.0f});
    auto* display = amount->gameObject().addComponent<game::CashUpdate>();
    display->GemsText = amount;
    // The same component type can show more than one currency; this flag and GemsText make it the
    // gems display.
    display->gems = true;
    return amount;
}

/// A statistics bar: its label, a dark track and the fill the showroom eases.
engine::Image* statBar(engine::World& w, engine::UiParent parent, const std::string& name, float y,
                       const char* label) {
    // A bar takes 44 in height: the label 24, a gap of 4 and the track 16. The callers place bars
    // 60 apart, so one at 64 ends at 108 and the next label starts at 124.
    st::body(w, parent, name + "Label", {24, y, 292, 24}, label, 20, st::kMuted);
    engine::Image* track =
        engine::makePanel(w, parent, name + "Track", {24, y + 28, 292, 16}, {0, 0, 0, 0.5f});
    track->cornerRadius = 8.0f;
    // The bar is only a display, so neither the track nor the fill takes touches.
    track->raycastTarget = false;
    engine::Image* fill = engine::makePanel(w, track, "Fill", {0, 0, 292, 16}, st::kOrange);
    fill->cornerRadius = 8.0f;
    // The fill keeps its full width and is shown in part by its fill amount, so a value can change
    // without a new layout.
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    return fill;
}

// ---- the stage ----

/// The stage's placements from the garage file; what the file lacks is made where it always stood.
GameObject* placement(engine::World& w, const std::shared_ptr<const engine::content::Document>& doc,
                      const char* name) {
    // Tries the document first, and for a missing or unbuildable item logs a warning and returns
    // an empty object of that name. Without a document it goes straight to the empty object.
    // Callers use the result without a null check, so this must not return null.
    if (doc) {
        if (const engine::content::ObjectItem* item = doc->findObject(name)) {
            engine::content::Report report(doc->file());
            if (GameObject* o = engine::content::buildObject(*doc, *item, w, report)) {
                return o;
            }
        }
        engine::log().warn("{}: no usable \"{}\"; the garage puts it at the middle of the stage", doc->file(),
                           name);
    }
    return w.createObject(name);
}

// Builds from the ground up: floor and wall, then the turntable, then the cars on it, and last the
// camera with its views. p.cars must be filled before, since the loop over it decides how many
// models there are.
void buildStage(engine::World& w, Parts& p) {
    const auto doc = engine::content::ContentLibrary::get(kGarageFile);
    GameObject* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    sun->addComponent<engine::Light>()->intensity = 1.15f;

    auto floorPaint =
        newMaterial("Garage floor", {.colour = {0.13f, 0.14f, 0.18f, 1.0f}, .smoothness = 0.5f});
    floorPaint->gridSpacing = 1.5f;
    floorPaint->gridColor = {0.9f, 0.55f, 0.1f, 0.18f};
    GameObject* floor = w.createObject("Floor");
    floor->addComponent<engine::MeshRenderer>(engine::Mesh::plane({60.0f, 60.0f}, 10), floorPaint);
    // The stunt showroom drops its copy onto the stage: the floor holds it up.
    solidBox(w, floor, "Ground", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
    auto wallPaint = newMaterial("Garage wall", {.colour = {0.10f, 0.12f, 0.19f, 1.0f}});
    auto stripPaint = glowMaterial("Garage light strip", {1.0f, 0.62f, 0.2f, 1.0f});
    GameObject* wall = w.createObject("BackWall");
    wall->transform().setPosition({0.0f, 4.0f, 12.0f});
    wall->addComponent<engine::MeshRenderer>(engine::Mesh::box({90.0f, 8.0f, 0.4f}), wallPaint);
    for (int k = 0; k < 2; ++k) {
        GameObject* strip = w.createObject("Strip " + std::to_string(k), wall);
        // The wall's centre is 4 above the floor, so the strips glow at heights 1.4 and 2.8. The
        // wall is 0.4 thick, which puts its front face at -0.2; the strips reach from -0.275 to
        // -0.225 and so stand just clear of it.
        strip->transform().setLocalPosition({0.0f, -2.6f + 1.4f * static_cast<float>(k), -0.25f});
        strip->addComponent<engine::MeshRenderer>(engine::Mesh::box({86.0f, 0.08f, 0.05f}), stripPaint);
    }

    p.stage = placement(w, doc, "Showroom");
    auto metal = newMaterial("Garage turntable", {.colour = {0.28f, 0.30f, 0.36f, 1.0f}, .smoothness = 0.7f});
    auto rim = glowMaterial("Garage turntable rim", st::kOrange);
    // The rim is a child of the stage and not of the turntable, so it stands still while the table
    // turns. It is 0.15 wider in radius than the table, which leaves a glowing band showing around
    // it.
    GameObject* ring = w.createObject("Rim", p.stage);
    ring->transform().setLocalPosition({0.0f, 0.04f, 0.0f});
    ring->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(3.45f, 0.08f, 48), rim);
    p.turntable = w.createObject("Turntable", p.stage);
    p.turntable->transform().setLocalPosition({0.0f, 0.1f, 0.0f});
    p.turntable->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(3.3f, 0.2f, 48), metal);
    // At 9 degrees per second a full turn takes 40 seconds. The cars are children of the table, so
    // they turn with it.
    p.turntable->addComponent<game::Turntable>()->degreesPerSecond = 9.0f;

    // One root for the list's cars: hiding it clears the table for the stunt showroom, and showing
    // it again brings back the same car, since each car's own active flag is left alone.
    p.carsOnShow = w.createObject("Cars", p.turntable);
    for (size_t k = 0; k < p.cars.size(); ++k) {
        GameObject* car = vt::spawnTemplateCar(w, static_cast<int>(k), p.carsOnShow);
        if (car == nullptr) {
            car = w.createObject(p.cars[k].prefab, p.carsOnShow); // logged: an empty stand keeps the order
        }
        // The table's origin is 0.1 above the stage and the car 0.55 above that, so a car stands
        // 0.65 above the stage's origin, the height the fallback camera view looks at.
        car->transform().setLocalPosition({0.0f, 0.55f, 0.0f});
        // On show, not on the road: it neither drives nor falls, and turns with the table.
        if (auto* controller = car->getComponent<engine::CarController>()) {
            controller->canControl = false;
        }
        if (auto* body = car->getComponent<engine::Rigidbody>()) {
            body->setKinematic(true);
        }
        // A car on show makes no engine noise; its sound sources hang under this one child and go
        // silent with it.
        if (GameObject* sounds = car->findChild("All Audio Sources")) {
            sounds->setActive(false);
        }
        // The cars share one spot on the table, so they start hidden and are shown one at a time.
        car->setActive(false);
        p.models.push_back(car);
    }
    p.point = placement(w, doc, "StuntShowroomPoint");

    // The scene's one camera. The views made below are plain objects that hold a position and a
    // direction for it to take.
    p.camera = w.createObject("GarageCamera");
    p.camera->setTag("MainCamera");
    auto* lens = p.camera->addComponent<engine::Camera>();
    lens->fieldOfView = 50.0f;
    lens->clearFlags = engine::CameraClear::SolidColor;
    lens->backgroundColor = st::kNight;

    GameObject* views = placement(w, doc, "CameraViews");
    // Returns the named view, turned towards its \"LooksAt\" child when it has one; without that
    // child the view keeps the rotation it was built with. A missing view is logged and made with
    // a fixed position and aim, so the pointers handed to the screens are filled either way.
    auto view = [&](const char* name) {
        GameObject* v = views->findChild(name);
        if (v == nullptr) {
            engine::log().warn("{}: no camera view \"{}\"; the garage uses the selection view", kGarageFile,
                               name);
            v = w.createObject(name, views);
            v->transform().setPosition({1.7f, 2.0f, -7.6f});
            v->transform().lookAt({1.7f, 0.65f, 0.0f});
            return v;
        }
        if (GameObject* target = v->findChild("LooksAt")) {
            v->transform().lookAt(target->transform().position());
        }
        return v;
    };
    p.viewSelection = view("Selection");
    p.viewColour = view("Colour");
    p.viewTyres = view("Tyres");
    p.viewSpoiler = view("Spoiler");
    // The camera starts on the selection view, the one the car list also gets as its default
    // position, so the garage does not open with a camera move.
    p.camera->transform().setPosition(p.viewSelection->transform().position());
    p.camera->transform().setRotation(p.viewSelection->transform().rotation());
}

// ---- the car list ----

/// The car the list opens on: the one the player drives, when it is still theirs.
int openingCar(const Parts& p) {
    // The zero and negative cases are settled before the cast to size_t, where a negative number
    // would turn into a huge one. An index past the end also gives car 0, so a saved choice from a
    // longer list does no harm.
    const int stored = engine::Preferences::getInt(game::keys::carnum, 0);
    if (stored <= 0 || static_cast<size_t>(stored) >= p.cars.size()) {
        return 0;
    }
    // Ownership is stored under the car's playerID and not its place in the list. If car 3 is
    // stored but its record does not say purchased, the list opens on car 0.
    const int id = p.cars[static_cast<size_t>(stored)].playerID;
    const bool owned =
        engine::Preferences::getString(game::keys::UnlockedPlayer(id), "") == game::keys::Purchased;
    return owned ? stored : 0;
}

/// The caption and the price's wallet follow the car on show.
std::function<void()> captionUpdater(const Parts& p) {
    // Copies the car list and holds references to the texts and the selection, so the returned
    // function can outlive Parts. The references are taken when the updater is made, not when it
    // runs. An index outside the list leaves the old texts standing.
    return [sel = Ref<game::VT_PlayerSelection>(p.selection), caption = Ref<engine::Text>(p.caption),
            unit = Ref<engine::Text>(p.priceUnit), cars = p.cars] {
        if (!sel || sel->current < 0 || static_cast<size_t>(sel->current) >= cars.size()) {
            return;
        }
        const vt::TemplateCar& car = cars[static_cast<size_t>(sel->current)];
        if (caption) {
            caption->text = car.prefab;
        }
        if (unit) {
            // Gems is the one case with its own unit; owned, coin and ad cars read COINS.
            unit->text = car.pay == vt::CarPrice::Gems ? "GEMS" : "COINS";
        }
    };
}

// Fills the car list's panel: first the widgets, many of which are also handed to the selection
// component through its Selection_UI, then the component's settings and its car records. It reads
// p.models, p.stuntPanel and p.customizationPanel, so the stage and the empty panels must exist.
void buildSelection(engine::World& w, Parts& p) {
    GameObject* panel = p.selectionPanel;
    game::VT_PlayerSelection* sel = p.selection;
    game::Selection_Elements& ui = sel->Selection_UI;
    // This makes a new updater when called and captures nothing yet, because the caption and the
    // price unit do not exist at this point. Call it only after both are made.
    const auto refresh = [&p]() { return captionUpdater(p); };

    st::button(w, panel, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate,
               call(sel, &game::VT_PlayerSelection::BackBtn), 26);
    p.caption = st::heading(w, panel, "CarName", {240, 30, 520, 70}, "", 56, engine::kWhite, TextAlign::Left);
    walletPill(w, panel, false);
    walletPill(w, panel, true);

    engine::Image* stats = st::card(w, panel, "Stats", {900, 120, 340, 250});
    st::heading(w, stats, "Heading", {24, 14, 292, 40}, "PERFORMANCE", 26);
    ui.Speed_Bar = statBar(w, stats, "Speed", 64, "SPEED");
    ui.Handling_Bar = statBar(w, stats, "Handling", 124, "HANDLING");
    ui.Acceleration_Bar = statBar(w, stats, "Acceleration", 184, "ACCELERATION");

    engine::Image* price = st::card(w, panel, "PriceFrame", {900, 386, 340, 130});
    st::body(w, price, "Heading", {24, 12, 292, 28}, "PRICE", 22, st::kMuted);
    ui.playerPrice = st::heading(w, price, "Price", {24, 42, 200, 60}, "0", 48, st::kGold);
    p.priceUnit = st::body(w, price, "Unit", {224, 60, 100, 36}, "COINS", 24, st::kMuted);
    ui.priceObject = &price->gameObject();

    // Turns a method of the selection into a button action that runs it and then refreshes the
    // caption and the price unit. Steps that change the car on show need this form; a plain call
    // would leave the old name standing.
    const auto step = [sel, update = refresh()](void (game::VT_PlayerSelection::*op)()) {
        return [s = Ref<game::VT_PlayerSelection>(sel), op, update] {
            if (s) {
                (s.get()->*op)();
                update();
            }
        };
    };
    ui.PrevBtn = &st::button(w, panel, "Prev", {40, 300, 90, 110}, "<", st::kSlate,
                             step(&game::VT_PlayerSelection::Previous), 56)
                      ->gameObject();
    ui.NextBtn = &st::button(w, panel, "Next", {770, 300, 90, 110}, ">", st::kSlate,
                             step(&game::VT_PlayerSelection::Next), 56)
                      ->gameObject();

    // Buy, BuyGems, BuyWithAd and Play lie on this one rectangle, and the selection is handed each
    // of them to switch. If several were shown together, the one made last, Play, would cover the
    // others.
    const Rect action{900, 536, 340, 84};
    // The three buy buttons run the same method and pass nothing about which was pressed, so the
    // way of paying has to come from the car's own record.
    const auto buy = step(&game::VT_PlayerSelection::buyPlayer);
    ui.BuyButton = &st::button(w, panel, "Buy", action, "BUY", st::kGreen, buy, 36)->gameObject();
    ui.buywithGems =
        &st::button(w, panel, "BuyGems", action, "BUY WITH GEMS", st::kBlue, buy, 30)->gameObject();
    ui.buywithWatchVideo =
        &st::button(w, panel, "BuyWithAd", action, "WATCH AD TO UNLOCK", st::kGreen, buy, 26)->gameObject();
    ui.PlayBtn = &st::button(w, panel, "Play", action, "SELECT", st::kOrange,
                             call(sel, &game::VT_PlayerSelection::PlayLevel), 40, st::kInk)
                      ->gameObject();

    // The action holds a copy of the model list and checks the index against it, so with no car on
    // show the press does nothing.
    ui.customizedButton =
        &st::button(
             w, panel, "Customize", {40, 556, 250, 64}, "CUSTOMIZE", st::kBlue,
             [c = Ref<game::VT_Customization>(p.customization), s = Ref<game::VT_PlayerSelection>(sel),
              models = p.models] {
                 // The shop fits whichever car is on show.
                 if (!c || !s || s->current < 0 || static_cast<size_t>(s->current) >= models.size()) {
                     return;
                 }
                 auto* look =
                     models[static_cast<size_t>(s->current)]->getComponent<game::PlayerCustomization>();
                 if (look != nullptr) {
                     // The shop gets the spoilers of the car on show before it is opened. A car
                     // without a PlayerCustomization leaves the shop's earlier list in place, and
                     // the shop opens all the same.
                     c->allSpoilers = look->allSpoiler;
                 }
                 s->cutmizationActive();
             },
             26)
             ->gameObject();
    st::button(
        w, panel, "TestDrives", {310, 556, 300, 64}, "TEST DRIVES", st::kSlate,
        [show = Ref<GameObject>(p.stuntPanel), hide = Ref<GameObject>(panel),
         cars = Ref<GameObject>(p.carsOnShow)] {
            // The table is cleared by hiding the cars' common root, so the showroom's copy does
            // not stand among them. The showroom's Back button undoes these three switches.
            if (cars) {
                cars->setActive(false);
            }
            if (show) {
                show->setActive(true);
            }
            if (hide) {
                hide->setActive(false);
            }
        },
        26);

    ui.LoadingScreen = p.loading;
    sel->PreviousScene = "VT_MainMenu";
    sel->NextScene = "VT_LevelSelection";
    sel->mainCamera = p.camera;
    sel->cameraDefaultPosition = p.viewSelection;
    sel->defaultPosition = true;
    sel->ifCustomization = true;
    // The two lists mirror each other: what opening the shop shows, going back hides. A panel
    // added to one of them needs its opposite in the other.
    sel->onCustomization.show = {p.customizationPanel};
    sel->onCustomization.hide = {panel};
    sel->backtoPlayerSelection.show = {panel};
    sel->backtoPlayerSelection.hide = {p.customizationPanel};
    // Set before the refresh at the end of this method, which reads it to name the car.
    sel->current = openingCar(p);
    // The records go in the order of p.cars, so `current` picks the same car here, in the models
    // and in the caption's list.
    for (size_t k = 0; k < p.cars.size(); ++k) {
        const vt::TemplateCar& car = p.cars[k];
        game::PlayerAttributes a;
        a.playerID = car.playerID;
        a.PlayerObject = p.models[k];
        a.Speed = car.speed;
        // Health carries the handling value; there is no separate field for it here.
        a.Health = car.handling;
        a.Acceleration = car.acceleration;
        // The flags come from the one pay value. A car priced at 50 gems is locked, has
        // UnlockThroughGems set and the other two clear, and carries its 50 in CoinsPrice, which
        // holds the price whatever the currency.
        a.Locked = car.pay != vt::CarPrice::Owned;
        a.UnlockThroughCoins = car.pay == vt::CarPrice::Coins;
        a.UnlockThroughGems = car.pay == vt::CarPrice::Gems;
        a.UnlockThroughWatchVideo = car.pay == vt::CarPrice::Ad;
        a.CoinsPrice = car.price;
        sel->Players.push_back(a);
    }
    // Makes an updater and runs it at once; without this the caption would stay empty until the
    // first press of Prev or Next.
    refresh()();
}

// ---- the customization shop ----

/// One choice button: its price label is child 0 (the shop writes "Purchased" or "Price:100"
/// there), a swatch or a name above it.
engine::Button* choice(engine::World& w, engine::UiParent parent, const std::string& name, const Rect& r,
                       std::function<void()> action) {
    // The price text is the button's own label, made together with the button. Swatches and names
    // are added after this returns, which keeps the label in first place among the children.
    engine::Button* b =
        st::button(w, parent, name, r, "Price:100", st::kSlate, std::move(action), 18, st::kMuted);
    if (engine::Text* label = engine::labelOf(b)) {
        // Moves the label to the foot of the button: on one 120 high it sits at 90 and is 26 high,
        // leaving the space above for the swatch or the name.
        label->gameObject().getComponent<engine::Widget>()->setLocalRect({0, r.h - 30, r.w, 26});
    }
    return b;
}

/// A row of choices on a bar above the bottom edge; tab `shown` of the three is up at the start.
GameObject* choiceBar(engine::World& w, GameObject* panel, const std::string& name, bool shown) {
    engine::Image* bar = st::card(w, panel, name, {40, 470, 1200, 160});
    bar->gameObject().setActive(shown);
    return &bar->gameObject();
}

// Builds the three tabs with their bars, the choices on them, the buy buttons and the notices, and
// hands the shop what it switches. The lists of choices are filled in the order of the indices
// their buttons pass, so button k and entry k must stay the same choice. It needs the camera views
// and the models from the stage step.
void buildCustomization(engine::World& w, Parts& p) {
    GameObject* panel = p.customizationPanel;
    game::VT_Customization* c = p.customization;
    st::button(w, panel, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate,
               call(c, &game::VT_Customization::backBtn), 26);
    st::heading(w, panel, "Heading", {240, 30, 500, 70}, "CUSTOMIZE", 52);
    walletPill(w, panel, true);

    // Colours is the one bar shown at the start; the tabs below switch between the three.
    GameObject* colours = choiceBar(w, panel, "Colours", true);
    GameObject* tyres = choiceBar(w, panel, "Tyres", false);
    GameObject* spoilers = choiceBar(w, panel, "Spoilers", false);
    // A tab shows its own bar; the shop moves the camera to the tab's view.
    const auto tab = [&](const char* name, float x, const char* label, void (game::VT_Customization::*view)(),
                         GameObject* bar) {
        st::button(
            w, panel, name, {x, 380, 200, 64}, label, st::kBlue,
            [cc = Ref<game::VT_Customization>(c), view, mine = Ref<GameObject>(bar),
             all = std::vector<Ref<GameObject>>{colours, tyres, spoilers}] {
                if (!cc) {
                    return;
                }
                (cc.get()->*view)();
                // The whole set is walked and a bar is shown only if it is this tab's own, so the
                // action need not know which tab was open before. A fourth bar would have to join
                // this list, or it would stay up beside the others.
                for (const auto& b : all) {
                    if (b) {
                        b->setActive(b == mine);
                    }
                }
            },
            26);
    };
    tab("ColourTab", 40, "COLOUR", &game::VT_Customization::colors, colours);
    tab("TyresTab", 260, "TYRES", &game::VT_Customization::tyres, tyres);
    tab("SpoilerTab", 480, "SPOILER", &game::VT_Customization::spoiler, spoilers);

    // The shop and the swatches take the same palette, so the index a button passes means the same
    // colour in both.
    const std::vector<Vec4> palette = game::StoredLook::palette();
    c->allColors = palette;
    for (size_t k = 0; k < palette.size(); ++k) {
        // Swatches are 136 wide and start 150 apart from 24. The sixth ends at 910, clear of the
        // buy button at 940; a seventh would start at 924 and run under it.
        engine::Button* b = choice(w, colours, "Colour" + std::to_string(k), {24 + 150.0f * k, 20, 136, 120},
                                   call(c, &game::VT_Customization::updateColor, static_cast<int>(k)));
        engine::Image* swatch = engine::makePanel(w, b, "Swatch", {18, 12, 100, 70}, palette[k]);
        swatch->cornerRadius = 10.0f;
        // The swatch lies over the button and lets touches through, so a press on the colour
        // itself still reaches the button.
        swatch->raycastTarget = false;
        if (k == 0) {
            // Entry 0 is the car's own colour: the shop paints this swatch when it opens.
            c->defaultColor = swatch;
            st::body(w, swatch, "Own", {0, 20, 100, 30}, "OWN", 20, st::kInk, TextAlign::Center);
        }
        c->UI_ColorsObj.emplace_back(&b->gameObject());
    }
    // Four sets fit before the buy button: the fourth ends at 804, while a fifth would reach from
    // 824 to 1004. The spoilers below use the same spacing and have the same limit.
    for (int k = 0; k < vt::kTyreSets; ++k) {
        engine::Button* b = choice(w, tyres, "Tyre" + std::to_string(k), {24 + 200.0f * k, 20, 180, 120},
                                   call(c, &game::VT_Customization::updateTyres, k));
        st::heading(w, b, "Name", {0, 24, 180, 40}, vt::kTyreSetNames[k], 28, engine::kWhite,
                    TextAlign::Center);
        c->UI_TyresObj.emplace_back(&b->gameObject());
    }
    for (int k = 0; k < vt::kSpoilers; ++k) {
        engine::Button* b =
            choice(w, spoilers, "Spoiler" + std::to_string(k), {24 + 200.0f * k, 20, 180, 120},
                   call(c, &game::VT_Customization::updateSpoiler, k));
        st::heading(w, b, "Name", {0, 24, 180, 40}, vt::kSpoilerNames[k], 28, engine::kWhite,
                    TextAlign::Center);
        c->UI_SpoilerObj.emplace_back(&b->gameObject());
    }
    // One buy button per bar, at its right end; the shop shows it for a choice not yet bought.
    const Rect buy{940, 36, 236, 88};
    c->buyColorsBtn = &st::button(w, colours, "Buy", buy, "BUY  100", st::kGreen,
                                  call(c, &game::VT_Customization::buyColor), 30)
                           ->gameObject();
    c->buyTyresBtn = &st::button(w, tyres, "Buy", buy, "BUY  100", st::kGreen,
                                 call(c, &game::VT_Customization::buyTyres), 30)
                          ->gameObject();
    c->buySpoilerBtn = &st::button(w, spoilers, "Buy", buy, "BUY  100", st::kGreen,
                                   call(c, &game::VT_Customization::buySpoiler), 30)
                            ->gameObject();
    // No choice is waiting to be bought when the shop opens, so the buy buttons start hidden.
    for (const auto& b : {c->buyColorsBtn, c->buyTyresBtn, c->buySpoilerBtn}) {
        b->setActive(false);
    }
    c->colorBar = colours;
    c->tyreBar = tyres;

    // Too few coins: a notice the player closes.
    GameObject* notice = engine::makeUiObject(w, panel, "InsufficientCash");
    // The shade is made before the card, so it darkens the shop and stays behind the notice.
    st::dimmer(w, notice, "Shade");
    engine::Image* card = st::card(w, notice, "Card", {390, 220, 500, 260});
    st::heading(w, card, "Heading", {0, 36, 500, 60}, "Not enough coins", 40, engine::kWhite,
                TextAlign::Center);
    st::body(w, card, "Body", {0, 100, 500, 40}, "Each part costs 100 coins.", 24, st::kMuted,
             TextAlign::Center);
    st::button(
        w, card, "Ok", {150, 168, 200, 64}, "OK", st::kSlate,
        [n = Ref<GameObject>(notice)] { setShown(n.get(), false); }, 30);
    notice->setActive(false);
    c->insufficentCash = notice;
    GameObject* bought = engine::makeUiObject(w, panel, "Purchased");
    bought->setActive(false);
    c->successfullyPurchased = bought;

    c->cameraColorPosition = p.viewColour;
    c->cameraTyrePosition = p.viewTyres;
    // Despite its name, this field gets the view for the spoiler tab.
    c->cameraEnginePosition = p.viewSpoiler;
    // Records the name of the material on each car's \"Body\" child. A car with no such child,
    // renderer or material still gets an empty record, so the records stay in step with the car
    // list.
    for (const auto& model : p.models) {
        const auto* r = model->findChild("Body")
                            ? model->findChild("Body")->getComponent<engine::MeshRenderer>()
                            : nullptr;
        game::playerStats record;
        if (r != nullptr && r->material()) {
            record.playerMat.push_back(r->material()->name);
        }
        c->Players.push_back(record);
    }
}

// ---- the stunt showroom ----

void buildStuntShowroom(engine::World& w, Parts& p) {
    // Fills the showroom where a car can be bought for coins or taken on a test drive. Unlike the
    // list, it does not use the models on the turntable: it is given prefab names and the point
    // where its copy stands.
    GameObject* panel = p.stuntPanel;
    game::garageset* g = p.stunt;
    game::Selection_Elements11& ui = g->Selection_UI;
    st::button(
        w, panel, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate,
        [show = Ref<GameObject>(p.selectionPanel), hide = Ref<GameObject>(panel),
         cars = Ref<GameObject>(p.carsOnShow), sel = Ref<game::VT_PlayerSelection>(p.selection),
         update = captionUpdater(p)] {
            // Undoes the switch made by the list's TEST DRIVES button: this panel goes, the cars
            // return to the table and the list comes back.
            if (hide) {
                hide->setActive(false);
            }
            if (cars) {
                cars->setActive(true);
            }
            if (show) {
                show->setActive(true);
            }
            // A car bought here is owned in the list too.
            if (sel) {
                sel->GetPlayerInfo();
                update();
            }
        },
        26);
    walletPill(w, panel, true);

    // The caption: a plain frame, a gold one for the special car, and the text over them.
    GameObject* captionFrame = engine::makeUiObject(w, panel, "Caption");
    engine::Image* normal = st::card(w, captionFrame, "Frame", {240, 24, 500, 110});
    (void)normal;
    // Made after the plain frame and before the name, on the same rectangle, so when shown it
    // covers the plain frame and stays under the text.
    engine::Image* special =
        st::card(w, captionFrame, "SpecialFrame", {240, 24, 500, 110}, {0.35f, 0.26f, 0.05f, 0.94f});
    special->gameObject().setActive(false);
    g->carname =
        st::heading(w, captionFrame, "Name", {264, 30, 460, 100}, "", 36, engine::kWhite, TextAlign::Left);
    engine::Image* limo = st::card(w, panel, "LimoText", {240, 140, 500, 44}, {0.35f, 0.26f, 0.05f, 0.94f});
    st::body(w, limo, "Text", {0, 8, 500, 30}, "The chauffeur's choice", 22, st::kGold, TextAlign::Center);
    limo->gameObject().setActive(false);
    g->limotext = &limo->gameObject();

    // The arrows are handed over twice, here as buttons and below as game objects. Both fields
    // mean the same widget.
    g->prebutton = st::button(w, panel, "Prev", {40, 300, 90, 110}, "<", st::kSlate,
                              call(g, &game::garageset::previouscar), 56);
    g->button1 = st::button(w, panel, "Next", {770, 300, 90, 110}, ">", st::kSlate,
                            call(g, &game::garageset::nextcar), 56);
    ui.PrevBtn = &g->prebutton->gameObject();
    ui.NextBtn = &g->button1->gameObject();

    // This card is 50 higher than the one in the car list, to hold a fourth bar: Grip starts at
    // 244 and ends at 288, inside the 300.
    engine::Image* stats = st::card(w, panel, "Stats", {900, 120, 340, 300});
    st::heading(w, stats, "Heading", {24, 14, 292, 40}, "PERFORMANCE", 26);
    ui.Speed_Bar = statBar(w, stats, "Speed", 64, "SPEED");
    ui.Handling_Bar = statBar(w, stats, "Handling", 124, "HANDLING");
    ui.Acceleration_Bar = statBar(w, stats, "Acceleration", 184, "ACCELERATION");
    ui.Grip_Bar = statBar(w, stats, "Grip", 244, "GRIP");

    engine::Image* price = st::card(w, panel, "PriceFrame", {900, 436, 340, 84});
    ui.playerPrice = st::heading(w, price, "Price", {24, 12, 292, 60}, "", 36, st::kGold);
    ui.priceObject = &price->gameObject();

    // Buy and Select share this place, so showing both at once would hide Buy under Select, which
    // is made later.
    const Rect action{900, 536, 340, 84};
    ui.BuyButton =
        &st::button(w, panel, "Buy", action, "BUY", st::kGreen, call(g, &game::garageset::buycoins), 36)
             ->gameObject();
    ui.PlayBtn = &st::button(w, panel, "Select", action, "SELECT", st::kOrange,
                             call(g, &game::garageset::CarSelection1), 40, st::kInk)
                      ->gameObject();
    // Two names for one object: switching either of them switches the same button, and the last
    // call wins.
    ui.Select = ui.PlayBtn;
    ui.testdrive = &st::button(w, panel, "TestDrive", {40, 556, 340, 64}, "TEST DRIVE (AD)", st::kGreen,
                               call(g, &game::garageset::testdrive), 26)
                        ->gameObject();

    // A notice without a button of its own; it starts hidden and the showroom is handed the object
    // to switch.
    GameObject* notEnough = engine::makeUiObject(w, panel, "NotEnough");
    engine::Image* card = st::card(w, notEnough, "Card", {390, 250, 500, 120}, {0.45f, 0.08f, 0.08f, 0.94f});
    st::heading(w, card, "Text", {0, 30, 500, 60}, "Not enough coins", 40, engine::kWhite, TextAlign::Center);
    notEnough->setActive(false);
    g->notenough = notEnough;

    // The two loading panels are easy to swap by mistake. The showroom's own field gets the test
    // drive's panel, which carries the LoadScene and its bar; the field in Selection_UI gets the
    // plain panel that the car list also uses.
    g->LoadingScreen = p.testDriveLoading;
    ui.LoadingScreen = p.loading;
    ui.NextScene = "VT_LevelSelection";
    g->Point = p.point;
    for (const vt::TemplateCar& car : p.cars) {
        game::PlayerAttributes11 a;
        a.playerID = car.playerID;
        // A prefab name and not a model, since the showroom stands its own copy at p.point.
        a.PlayerObject = car.prefab;
        a.Speed = car.speed;
        a.Health = car.handling;
        a.Acceleration = car.acceleration;
        a.Grip = car.grip;
        a.Locked = car.pay != vt::CarPrice::Owned;
        // In this showroom a locked car is sold for coins however the list sells it: a car that
        // costs gems or an ad there is offered here at its showroomCoins price.
        a.UnlockThroughCoins = a.Locked;
        a.CoinsPrice = car.showroomCoins;
        g->Players.push_back(a);
    }
}

// Gives both loading panels the same backdrop and text, and the test drive's one a progress bar as
// well. Both are left hidden for the screens to show.
void buildLoading(engine::World& w, Parts& p) {
    for (GameObject* panel : {p.loading, p.testDriveLoading}) {
        engine::makePanel(w, panel, "Backdrop", engine::Canvas::referenceRect(),
                          {st::kNight.x, st::kNight.y, st::kNight.z, 0.96f});
        st::heading(w, panel, "Text", {0, 300, 1280, 80}, "LOADING...", 56, engine::kWhite,
                    TextAlign::Center);
    }
    // The test drive's loading panel loads the scene the test drive named.
    engine::Image* track =
        engine::makePanel(w, p.testDriveLoading, "Track", {340, 420, 600, 18}, {0.0f, 0.0f, 0.0f, 0.6f});
    engine::Image* bar = engine::makePanel(w, track, "Bar", {0, 0, 600, 18}, st::kOrange);
    bar->fillMethod = engine::FillMethod::Horizontal;
    // The bar starts empty; the LoadScene below is handed it as its slider.
    bar->setFillAmount(0.0f);
    auto* load = p.testDriveLoading->addComponent<game::LoadScene>();
    load->loadingslider = bar;
    p.loading->setActive(false);
    p.testDriveLoading->setActive(false);
}

} // namespace

// Sets up the shared Parts and queues the three build steps. The steps hold Parts through a shared
// pointer, so it stays alive until the last of them is done with it.
void buildVtPlayerSelection(engine::SceneBuild& build) {
    engine::World& w = build.world();
    auto p = std::make_shared<Parts>();
    p->cars = vt::templateCars();
    // An empty list is logged and the build goes on: the loops over the cars make nothing,
    // openingCar gives 0, and the range checks in the button actions turn their presses away.
    if (p->cars.empty()) {
        engine::log().error("garage: no cars to show ({} has none that read well)", vt::kTemplateCarsFile);
    }

    // This scene's network B placements: the rewarded unlocks and the test drive.
    buildNetworkB(w);

    build.step([&w, p] { buildStage(w, *p); });
    // The panels are made empty here and filled in the next step, because their buttons point at
    // each other: the list opens the shop and the showroom, and the showroom goes back to the
    // list.
    build.step([&w, p] {
        p->controller = w.createObject("GarageController");
        p->canvas = engine::makeCanvas(w, "GarageCanvas", 0);
        // Later siblings draw on top: the shop and the stunt showroom over the list, loading over all.
        p->selectionPanel = engine::makeUiObject(w, p->canvas, "Selection");
        p->customizationPanel = engine::makeUiObject(w, p->canvas, "Customization");
        p->stuntPanel = engine::makeUiObject(w, p->canvas, "StuntShowroom");
        p->loading = engine::makeUiObject(w, p->canvas, "Loading");
        p->testDriveLoading = engine::makeUiObject(w, p->canvas, "TestDriveLoading");
        // The shop and the stunt showroom wake when first shown, with their fields set.
        p->customizationPanel->setActive(false);
        p->stuntPanel->setActive(false);
        p->customization = p->customizationPanel->addComponent<game::VT_Customization>();
        p->stunt = p->stuntPanel->addComponent<game::garageset>();
        // The selection sits on the controller and not on its panel, so it stays active while the
        // list is hidden behind the shop or the showroom.
        p->selection = p->controller->addComponent<game::VT_PlayerSelection>();
    });
    // The shop and the list read p.models and the camera views, so the stage step must have run
    // before this one.
    build.step([&w, p] {
        buildLoading(w, *p);
        buildCustomization(w, *p);
        buildStuntShowroom(w, *p);
        buildSelection(w, *p);
    });
}

} // namespace scenes
