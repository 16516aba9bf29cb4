/*
 * Builds the menu scene: a showroom with five cars on a turntable, and over it one canvas holding
 * the hub, garage, paint shop, mode and level lists, settings and pop-up panels. The camera and
 * floor are made at once; the rest is queued as load steps that pass objects along in a shared
 * Parts record. One step creates the screens empty, so that buttons built later can refer to any
 * of them, and wirePanel finally hands the finished objects to MainPanel. Taps then switch screens
 * by activating and hiding these objects.
 */
#include "scenes/MainMenuScene.h"

#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/CarModel.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/ads/CrossPromotion.h"
#include "game/ads/LoadCp.h"
#include "game/garage/CarSelection.h"
#include "game/garage/ColorPicker.h"
#include "game/garage/NotEnoughCash.h"
#include "game/garage/Turntable.h"
#include "game/garage/WatchAd.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LoadScene.h"
#include "game/menus/MainPanel.h"
#include "game/menus/MenuOrbitCamera.h"
#include "game/menus/VT_SoundManager.h"
#include "game/menus/camerascrolling.h"
#include "game/settings/graphics_chnager.h"
#include "game/state/Coin_Amount.h"
#include "game/state/CoinsAmount.h"
#include "game/state/Keys.h"
#include "scenes/AdPlacements.h"
#include "scenes/ButtonCalls.h"
#include "scenes/GameplayCars.h"
#include "scenes/LevelListMenu.h"
#include "scenes/MenuStyle.h"
#include "scenes/RewardPanels.h"
#include "scenes/SceneKit.h"
#include "scenes/StuntLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace scenes {

using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::TextAlign;
using engine::Vec3;
using engine::Vec4;
namespace st = style;

namespace {

/// Where the turntable stands: 8 m ahead of the parked menu camera and a little to its right, so
/// the car shows beside the title screen's buttons.
constexpr Vec3 kTurntable{-0.75f, 0.0f, 1.9f};

/// What the load steps hand to each other (raw pointers: the scene is being built and nothing is
/// destroyed until it is active).
struct Parts {
    GameObject* camera = nullptr;
    GameObject* turntable = nullptr;
    // The index is the car number used for prices, names, ratings and the stored selectedCar.
    // Filled by buildShowroom; the shop, its statistics and the paint shop read it later.
    std::array<GameObject*, 5> cars{};
    engine::Canvas* canvas = nullptr;
    GameObject* controller = nullptr; ///< always shown: MainPanel, the settings and paint components
    GameObject* hub = nullptr;
    // Parent of both shop and paint, so hiding it closes whichever of the two is open.
    GameObject* shopScreen = nullptr;
    GameObject* shop = nullptr;
    GameObject* paint = nullptr;
    GameObject* modes = nullptr;
    GameObject* levels = nullptr;
    GameObject* settings = nullptr;
    GameObject* exit = nullptr;
    GameObject* promo = nullptr;
    GameObject* loading = nullptr;
    GameObject* dailyReward = nullptr;
    GameObject* hourlyReward = nullptr;
    // Lock covers of the police, bomb and stunt cards in that order, filled by buildModes and
    // passed on by wirePanel.
    std::array<GameObject*, 3> locks{};
    game::MainPanel* panel = nullptr;
    game::ColorPicker* picker = nullptr;
    // Set by buildNoCash and copied by buildShop and buildPaint, so it has to be there before they
    // run.
    game::NotEnoughCash* noCash = nullptr;
    engine::Text* freeCash = nullptr;
};

// ---- the 3D showroom ----

void buildWorld(engine::World& w, Parts& p) {
    engine::GameObject* sun = w.createObject("Sun");
    sun->transform().setEulerAngles({48.0f, -35.0f, 0.0f});
    auto* light = sun->addComponent<engine::Light>();
    light->intensity = 1.1f;

    p.camera = w.createObject("MenuCamera");
    p.camera->setTag("MainCamera");
    auto* camera = p.camera->addComponent<engine::Camera>();
    camera->fieldOfView = 52.0f;
    camera->clearFlags = engine::CameraClear::SolidColor;
    camera->backgroundColor = {0.09f, 0.12f, 0.21f, 1.0f};
    p.camera->transform().setPosition(game::camerascrolling::kParkedPosition);
    p.camera->transform().setEulerAngles(game::camerascrolling::kParkedEuler);

    auto groundPaint = newMaterial("Showroom floor", {.colour = {0.16f, 0.17f, 0.21f, 1.0f}});
    groundPaint->gridSpacing = 2.0f;
    groundPaint->gridColor = {0.35f, 0.45f, 0.7f, 0.35f};
    w.createObject("Floor")->addComponent<engine::MeshRenderer>(engine::Mesh::plane({120.0f, 120.0f}, 12),
                                                                groundPaint);

    // A skyline far behind the turntable.
    auto towerPaint = newMaterial("Skyline", {.colour = {0.13f, 0.16f, 0.27f, 1.0f}});
    auto windowPaint = newMaterial("Skyline lights",
                                   {.colour = {1.0f, 0.78f, 0.35f, 1.0f}, .shading = engine::Shading::Unlit});
    GameObject* skyline = w.createObject("Skyline");
    for (int k = 0; k < 14; ++k) {
        const float x = -34.0f + 5.5f * static_cast<float>(k);
        // A fixed pattern instead of random numbers gives the same skyline on each load: the
        // heights run 6, 12, 18, 9, 15 and repeat.
        const float h = 6.0f + static_cast<float>((k * 7) % 5) * 3.0f;
        GameObject* tower = w.createObject("Tower " + std::to_string(k), skyline);
        // Raised by half its height so the tower stands on the floor; the depth steps through 48,
        // 57, 54 and 51 to break up the row.
        tower->transform().setPosition({x, h * 0.5f, 48.0f + static_cast<float>((k * 3) % 4) * 3.0f});
        tower->addComponent<engine::MeshRenderer>(engine::Mesh::box({4.2f, h, 4.0f}), towerPaint);
        GameObject* lights = w.createObject("Lights", tower);
        // The face towards the camera lies at z = -2, so the strip's centre at -2.05 keeps it just
        // in front of the wall instead of buried in it.
        lights->transform().setLocalPosition({0.0f, h * 0.2f, -2.05f});
        lights->addComponent<engine::MeshRenderer>(engine::Mesh::box({2.6f, 0.25f, 0.05f}), windowPaint);
    }
}

/// The five shop cars on the turntable, sharing one paint so the paint shop colours whichever car
/// is on show. Each has its own proportions and extras.
void buildShowroom(engine::World& w, Parts& p) {
    auto metal = newMaterial("Turntable", {.colour = {0.30f, 0.32f, 0.38f, 1.0f}, .smoothness = 0.7f});
    auto rim = newMaterial("Turntable rim", {.colour = st::kOrange, .shading = engine::Shading::Unlit});
    // A fixed stand: the rim and the turntable are both its children, so the turntable spins while
    // the rim and the orbit camera's target stay still. It is also the object handed to the
    // level-list menu to hide the showroom.
    GameObject* base = w.createObject("Showroom");
    base->transform().setPosition(kTurntable);
    GameObject* ring = w.createObject("Rim", base);
    ring->transform().setLocalPosition({0.0f, 0.05f, 0.0f});
    ring->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(3.45f, 0.1f, 48), rim);
    p.turntable = w.createObject("Turntable", base);
    p.turntable->transform().setLocalPosition({0.0f, 0.12f, 0.0f});
    // Start with the car's front three-quarters towards the camera.
    p.turntable->transform().setLocalEulerAngles({0.0f, 150.0f, 0.0f});
    p.turntable->addComponent<engine::MeshRenderer>(engine::Mesh::cylinder(3.3f, 0.2f, 48), metal);
    p.turntable->addComponent<game::Turntable>()->degreesPerSecond = 10.0f;

    // The chosen colour shows from the first frame; the paint shop recolours it.
    engine::Vec4 colour = game::ColorPicker::kColors[1];
    game::ColorPicker::colorOf(engine::Preferences::getInt(game::keys::selectedcolor, 1), colour);
    auto paint = newMaterial("Showroom paint", {.colour = colour, .smoothness = 0.8f});

    // One row per car, in car-number order. The scale is width, height and length, and applies to
    // the whole car object, so a spoiler or rack stretches with it.
    struct Shape {
        engine::CarBodyStyle body;
        Vec3 scale;
        bool spoiler;
        bool roofRack;
    };
    // A hatch, a saloon, a coupe, an SUV and a racer.
    using engine::CarBodyStyle;
    constexpr Shape kShapes[5] = {
        {CarBodyStyle::Hatchback, {0.92f, 0.96f, 0.86f}, false, false},
        {CarBodyStyle::Saloon, {1.0f, 1.0f, 1.0f}, false, false},
        {CarBodyStyle::Coupe, {1.0f, 0.86f, 1.05f}, true, false},
        {CarBodyStyle::Suv, {1.06f, 1.12f, 1.06f}, false, true},
        {CarBodyStyle::Racer, {1.06f, 0.78f, 1.14f}, true, false},
    };
    const engine::CarModel& model = engine::CarModel::standard();
    // The hub shows the chosen car until the shop opens and takes over.
    int chosen = engine::Preferences::getInt(game::keys::selectedCar, 0);
    // A stored number outside the range would match no k in the loop below and leave the turntable
    // empty, so it becomes car 0.
    if (chosen < 0 || chosen > game::CarSelection::kLastCar) {
        chosen = 0;
    }
    for (int k = 0; k < 5; ++k) {
        GameObject* car = w.createObject("Car" + std::to_string(k), p.turntable);
        car->transform().setLocalPosition({0.0f, 0.1f, 0.0f});
        car->transform().setLocalScale(kShapes[k].scale);
        const std::shared_ptr<engine::Mesh> bodyMesh = engine::carBody(kShapes[k].body);
        // The standard model supplies the complete car, then the mesh on the object it returns is
        // swapped for this style's body. The five builds receive the same paint pointer, so one
        // colour change reaches them all.
        model.build(w, car, paint)->getComponent<engine::MeshRenderer>()->mesh = bodyMesh;
        if (kShapes[k].spoiler) {
            GameObject* wing = w.createObject("Spoiler", car);
            wing->transform().setLocalPosition({0.0f, 1.18f, -1.85f});
            wing->addComponent<engine::MeshRenderer>(engine::Mesh::box({1.6f, 0.06f, 0.34f}), model.trim);
            for (float side : {-0.6f, 0.6f}) {
                GameObject* post = w.createObject("Post", wing);
                // Each post is 0.26 tall and centred 0.14 under the wing, so its top ends inside
                // the wing and no gap shows.
                post->transform().setLocalPosition({side, -0.14f, 0.0f});
                post->addComponent<engine::MeshRenderer>(engine::Mesh::box({0.06f, 0.26f, 0.12f}),
                                                         model.trim);
            }
        }
        if (kShapes[k].roofRack) {
            GameObject* rack = w.createObject("RoofRack", car);
            // Placed from the mesh's own top rather than at a fixed height, since body styles
            // differ. At 0.08 thick and raised by 0.02, the rack sinks 0.02 into the roof.
            rack->transform().setLocalPosition({0.0f, bodyMesh->boundsMax().y + 0.02f, -0.2f});
            rack->addComponent<engine::MeshRenderer>(engine::Mesh::box({1.2f, 0.08f, 1.6f}), model.trim);
        }
        car->setActive(k == chosen);
        p.cars[static_cast<size_t>(k)] = car;
    }

    auto* orbit = p.camera->addComponent<game::MenuOrbitCamera>();
    orbit->target = base;
    orbit->setEnabled(false);
}

// ---- the interface ----

/// The hub's title screen.
void buildHub(engine::World& w, Parts& p) {
    st::heading(w, p.hub, "TitleShadow", {66, 54, 600, 120}, "TARMAC", 104, {0.0f, 0.0f, 0.0f, 0.6f});
    st::heading(w, p.hub, "Title", {60, 48, 600, 120}, "TARMAC", 104, st::kOrange);
    st::body(w, p.hub, "Tagline", {64, 160, 480, 40}, "Drive.  Chase.  Jump.", 30);

    st::button(w, p.hub, "Play", {60, 240, 400, 110}, "PLAY", st::kOrange,
               call(p.panel, &game::MainPanel::Play_Game), 60, st::kInk);
    st::button(
        w, p.hub, "Settings", {60, 372, 190, 74}, "SETTINGS", st::kBlue,
        [s = Ref<GameObject>(p.settings)] {
            if (s) {
                s->setActive(true);
            }
        },
        26);
    st::button(w, p.hub, "Exit", {270, 372, 190, 74}, "EXIT", st::kRed, call(p.panel, &game::MainPanel::Exit),
               26);
    // The bottom row stands clear of the ad banner.
    const float bottomRow = st::kAdBannerTop - 90;
    st::button(w, p.hub, "RateUs", {60, bottomRow, 190, 64}, "RATE US", st::kSlate,
               call(p.panel, &game::MainPanel::Rate_Us), 24);
    st::button(w, p.hub, "MoreGames", {270, bottomRow, 190, 64}, "MORE GAMES", st::kSlate,
               call(p.panel, &game::MainPanel::More_Games), 22);

    engine::Text* cash = st::cashPill(w, p.hub, "Cash", {1010, 24, 246, 60});
    cash->gameObject().addComponent<game::CoinsAmount>()->CashAmount = cash;

    // The stunt garage screens keep their own coin wallet; they open through the loading screen.
    st::button(
        w, p.hub, "StuntGarage", {60, 466, 400, 64}, "STUNT GARAGE  >", st::kGreen,
        [loading = Ref<GameObject>(p.loading), hub = Ref<GameObject>(p.hub)] {
            // The hub supplies the world for the scene change, so without it the tap does nothing;
            // the loading cover is optional.
            if (!hub) {
                return;
            }
            if (loading) {
                loading->setActive(true);
            }
            // Must be set before the scene change: the loading scene's loader opens whatever scene
            // this names.
            game::LoadScene::SceneName = "VT_MainMenu";
            hub->world().loadScene("LoadingScene");
        },
        26, st::kInk);

    engine::Image* free = st::card(w, p.hub, "FreeCash", {966, 520, 290, 176});
    st::heading(w, free, "Heading", {0, 16, 290, 40}, "FREE CASH", 28, engine::kWhite, TextAlign::Center);
    p.freeCash = st::heading(w, free, "Amount", {0, 56, 290, 50}, "1000", 44, st::kGold, TextAlign::Center);
    st::button(w, free, "WatchAd", {30, 108, 230, 54}, "WATCH AD", st::kGreen,
               call(p.panel, &game::MainPanel::rewardCash), 26);

    // Made without an action, because the promotion component it calls is created just after it.
    engine::Button* featured =
        st::button(w, p.hub, "Featured", {480, bottomRow, 190, 64}, "FEATURED", st::kSlate, {}, 24);
    auto* promotion = p.controller->addComponent<game::CrossPromotion>();
    promotion->AdsArray.emplace_back(p.promo);
    st::onTap(featured, call(promotion, &game::CrossPromotion::CallCrossPromoAd));
}

/// Top of the garage's action row (buy, watch an ad, select, next): clear of the ad banner.
constexpr float kActionRow = st::kAdBannerTop - 110;

/// A label of two texts on a button: a small word above a bold value. Returns the value text.
engine::Text* twoLineLabel(engine::World& w, engine::Button* b, const char* word, const std::string& value) {
    const Rect r = b->rect();
    // Coordinates count from the button's corner and both texts take its full width, so centring
    // follows the button's size. On a 96-tall button the word fills 8 to 38 and the value 34 to
    // 86.
    st::heading(w, b, "Word", {0, 8, r.w, 30}, word, 22, st::kInk, TextAlign::Center);
    return st::heading(w, b, "Value", {0, 34, r.w, 52}, value, 40, st::kInk, TextAlign::Center);
}

/// How the garage rates a car, from the figures it drives with.
struct CarRating {
    int topSpeed = 0;     ///< km/h
    int acceleration = 0; ///< 0..100
    int handling = 0;     ///< 0..100
};

// Turns driving figures into whole numbers for the shop's bars. Acceleration is power to weight
// over 1.5: 180000 W and 1200 kg give 150, then 100. Handling loses a point for each 10 kg above
// 900 and gains 15 with all wheels driven: the same car scores 70, or 85. Both are clamped to
// 0..100, so a light car cannot overfill its bar; top speed is rounded but not clamped. The mass
// is a divisor and must not be zero.
CarRating rate(const engine::CarSetup& car) {
    CarRating r;
    r.topSpeed = static_cast<int>(std::lround(car.maxspeed));
    // Power to weight: 150 W a kilogram fills the bar.
    r.acceleration = std::clamp(static_cast<int>(std::lround(car.enginePower / car.mass / 1.5f)), 0, 100);
    // A light car turns in sooner; all four wheels driven hold the road better.
    const float grip = car.driveType == engine::DriveType::All ? 15.0f : 0.0f;
    r.handling =
        std::clamp(static_cast<int>(std::lround(100.0f - (car.mass - 900.0f) / 10.0f + grip)), 0, 100);
    return r;
}

/// The car's name and its three statistics as bars, on a card at `r` (the shop fills them).
void buildCarStats(engine::World& w, Parts& p, game::CarSelection* shop, const Rect& r) {
    // Positions derive from the card's size. With the 340 by 280 card that buildShop passes, the
    // bars are 296 wide at heights 102, 158 and 214, and the extras line starts at 246.
    engine::Image* statsCard = st::card(w, p.shop, "Stats", r, {0.05f, 0.07f, 0.12f, 0.82f});
    statsCard->raycastTarget = false;
    shop->nameText = st::heading(w, statsCard, "Name", {22, 12, r.w - 44, 50}, "", 38, st::kOrange);
    struct Row {
        const char* name;
        const char* label;
        Vec4 colour;
    };
    // The order is fixed by the assignments after the loop: row 0 must stay speed, row 1
    // acceleration and row 2 handling.
    constexpr Row kRows[3] = {{"Speed", "SPEED", {0.35f, 0.75f, 1.0f, 1.0f}},
                              {"Acceleration", "ACCELERATION", {0.3f, 0.9f, 0.45f, 1.0f}},
                              {"Handling", "HANDLING", {1.0f, 0.8f, 0.25f, 1.0f}}};
    engine::Text* values[3] = {};
    engine::Image* bars[3] = {};
    for (int k = 0; k < 3; ++k) {
        const float y = 74.0f + 56.0f * static_cast<float>(k);
        GameObject* row = engine::makeUiObject(w, statsCard, kRows[k].name);
        st::body(w, row, "Label", {22, y, 200, 24}, kRows[k].label, 18, st::kMuted);
        values[k] = st::heading(w, row, "Value", {r.w - 142, y - 2, 120, 26}, "", 20, engine::kWhite,
                                TextAlign::Right);
        engine::Image* back =
            engine::makePanel(w, row, "Bar", {22, y + 28, r.w - 44, 12}, {1.0f, 1.0f, 1.0f, 0.12f});
        back->cornerRadius = 6.0f;
        back->raycastTarget = false;
        bars[k] = engine::makePanel(w, back, "Fill", {0, 0, r.w - 44, 12}, kRows[k].colour);
        bars[k]->fillMethod = engine::FillMethod::Horizontal;
        bars[k]->cornerRadius = 6.0f;
        bars[k]->raycastTarget = false;
    }
    shop->speedText = values[0];
    shop->accelerationText = values[1];
    shop->handlingText = values[2];
    shop->speedBar = bars[0];
    shop->accelerationBar = bars[1];
    shop->handlingBar = bars[2];
    shop->extrasText = st::body(w, statsCard, "Extras", {22, r.h - 34, r.w - 44, 26}, "", 18, st::kMuted);
    // Appends one entry per car to each of the shop's lists filled here, in car-number order, so
    // entry k in all of them describes car k. Skipping a car would shift the ones after it.
    for (int k = 0; k < 5; ++k) {
        // What the turntable shows on the car, read off the car itself.
        std::string extras;
        for (const auto& [child, word] :
             {std::pair{"Spoiler", "SPOILER"}, std::pair{"RoofRack", "ROOF RACK"}}) {
            if (p.cars[static_cast<size_t>(k)]->findChild(child) != nullptr) {
                extras += extras.empty() ? word : std::string(" + ") + word;
            }
        }
        // With the present shapes, car 2 reads EXTRAS: SPOILER, car 3 EXTRAS: ROOF RACK and car 0
        // EXTRAS: NONE.
        shop->extras.push_back("EXTRAS: " + (extras.empty() ? std::string("NONE") : extras));
        // Rated from playerRecipe, the player's driving setup, so the bars follow the figures used
        // on the road rather than a second table kept for show.
        const CarRating rating = rate(gameplay::playerRecipe(k));
        shop->names.emplace_back(kCarNames[k]);
        shop->topSpeeds.push_back(rating.topSpeed);
        shop->accelerations.push_back(rating.acceleration);
        shop->handlings.push_back(rating.handling);
    }
}

/// "Not enough cash — watch an ad?" over the car and paint shops: WATCH AD plays the rewarded ad
/// for cash (the hub's FREE CASH reward) when one is filled; otherwise the card says there is none.
/// It stands clear of the buy row, so the player can buy as soon as the cash is there.
void buildNoCash(engine::World& w, Parts& p) {
    // Parented to the whole shop screen rather than to the car shop, so it can appear over the
    // paint shop as well; being created after both, it draws on top of them.
    GameObject* dialogue = engine::makeUiObject(w, p.shopScreen, "NotEnoughCash");
    auto* noCash = dialogue->addComponent<game::NotEnoughCash>();
    // Beside the car's statistics, so the player still sees what they were buying.
    engine::Image* c = st::card(w, dialogue, "Card", {530, 130, 600, 250});
    // The card carries two alternative contents, this offer and the no-video note below, with
    // their texts in the same places; NotEnoughCash receives them as watch and noAd.
    GameObject* offer = engine::makeUiObject(w, c, "Offer");
    st::heading(w, offer, "Question", {0, 34, 600, 50}, game::NotEnoughCash::kQuestion, 34, engine::kWhite,
                TextAlign::Center);
    st::body(w, offer, "Reward", {0, 88, 600, 34}, "Watch a short video for free cash.", 22, st::kMuted,
             TextAlign::Center);
    st::button(w, offer, "Watch", {60, 150, 240, 72}, "WATCH AD", st::kGreen,
               call(noCash, &game::NotEnoughCash::watchAd), 28, st::kInk);
    GameObject* none = engine::makeUiObject(w, c, "NoAd");
    st::heading(w, none, "Title", {0, 34, 600, 50}, "Not enough cash", 34, engine::kWhite, TextAlign::Center);
    st::body(w, none, "Text", {0, 88, 600, 34}, "No video to watch right now. Drive to earn more!", 22,
             st::kMuted, TextAlign::Center);
    st::button(w, offer, "Close", {320, 150, 220, 72}, "CLOSE", st::kSlate,
               call(noCash, &game::NotEnoughCash::close), 28);
    st::button(w, none, "Close", {190, 150, 220, 72}, "CLOSE", st::kSlate,
               call(noCash, &game::NotEnoughCash::close), 28);
    noCash->watch = offer;
    noCash->noAd = none;
    p.noCash = noCash;
    dialogue->setActive(false);
}

/// The car shop: one car at a time on the turntable, its name, statistics, price, buy and select.
void buildShop(engine::World& w, Parts& p) {
    // Both components live on the shop screen, not on the car panel, so they stay active while the
    // player moves on to the paint shop.
    auto* shop = p.shopScreen->addComponent<game::CarSelection>();
    p.shopScreen->addComponent<game::camerascrolling>()->maincameraa = p.camera;
    st::button(w, p.shop, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate,
               call(shop, &game::CarSelection::back), 26);
    st::heading(w, p.shop, "Heading", {236, 28, 600, 64}, "GARAGE", 54);
    shop->coins = st::cashPill(w, p.shop, "Cash", {1010, 24, 246, 60});
    st::body(w, p.shop, "Hint", {0, kActionRow - 44, 1280, 32}, "Drag to look around", 22, st::kMuted,
             TextAlign::Center);
    engine::Text* preview = st::body(w, p.shop, "PreviewHint", {0, 110, 1280, 30}, "", 20);

    engine::Button* prev =
        st::button(w, p.shop, "Previous", {40, 300, 100, 120}, "<", {0.0f, 0.0f, 0.0f, 0.55f},
                   call(shop, &game::CarSelection::Previous), 64);
    engine::Button* next = st::button(w, p.shop, "Next", {1140, 300, 100, 120}, ">",
                                      {0.0f, 0.0f, 0.0f, 0.55f}, call(shop, &game::CarSelection::Next), 64);

    // The buy group and the select group overlap on the action row, so just one should show at a
    // time; the shop gets them as buybtn and playbtn. Their buttons are 96 tall and end 14 above
    // the banner.
    GameObject* buy = engine::makeUiObject(w, p.shop, "BuyGroup");
    engine::Button* buyButton = st::button(w, buy, "Buy", {400, kActionRow, 300, 96}, "", st::kOrange,
                                           call(shop, &game::CarSelection::Buy));
    shop->Pricetxt = twoLineLabel(w, buyButton, "BUY", "0");
    engine::Button* ad =
        st::button(w, buy, "WatchAd", {720, kActionRow, 200, 96}, "FREE\nWATCH AD", st::kGreen, {}, 22);
    // The component lives on the button it belongs to, so the button is made first and given its
    // action afterwards.
    auto* watch = ad->gameObject().addComponent<game::WatchAd>();
    watch->double_cash_btn = &ad->gameObject();
    st::onTap(ad, call(watch, &game::WatchAd::watchadColor));

    GameObject* select = engine::makeUiObject(w, p.shop, "SelectGroup");
    st::button(
        w, select, "Select", {490, kActionRow, 300, 96}, "SELECT", st::kOrange,
        [shop = Ref<game::CarSelection>(shop), shopPanel = Ref<GameObject>(p.shop),
         paint = Ref<GameObject>(p.paint), picker = Ref<game::ColorPicker>(p.picker)] {
            if (!shop || !picker) {
                return;
            }
            // Play_Game runs first, while the car panel is still open; then the panels swap inside
            // the same screen, which this action leaves active.
            shop->Play_Game();
            shopPanel->setActive(false);
            paint->setActive(true);
            // The paint shop opens on the chosen colour.
            picker->ColorChange(engine::Preferences::getInt(game::keys::selectedcolor, 1));
        },
        40, st::kInk);

    for (GameObject* car : p.cars) {
        shop->cars.emplace_back(car);
    }
    shop->prices.assign(std::begin(kCarPrices), std::end(kCarPrices));
    shop->playbtn = select;
    shop->buybtn = buy;
    shop->prv_hide = &preview->gameObject();
    shop->NXTBTN = &next->gameObject();
    shop->BCKBTN = &prev->gameObject();
    shop->mainMenu = p.hub;
    shop->carselection = p.shopScreen;
    // The statistics need both the shop component and the finished cars, whose spoilers and racks
    // they look up.
    buildCarStats(w, p, shop, {160, 120, 340, 280});
    shop->noCash = p.noCash;
    p.shopScreen->setActive(false);
}

/// A swatch's marks in its lower right corner: a padlock badge while the colour is not owned, a
/// tick badge on the chosen colour (the picker shows and hides them).
void swatchMarks(engine::World& w, engine::Button* swatch, game::ColorPicker* picker) {
    constexpr Vec4 kBadge{0.05f, 0.07f, 0.12f, 1.0f};
    // Both badges use the same spot, 60 to 96 on the 96-wide swatch; a radius of half their size
    // makes them round. Taps pass through them to the swatch.
    auto badge = [&](const char* name, Vec4 colour) {
        engine::Image* b = engine::makePanel(w, swatch, name, {60, 60, 36, 36}, colour);
        b->cornerRadius = 18.0f;
        b->raycastTarget = false;
        return b;
    };
    engine::Image* lock = badge("Lock", kBadge);
    engine::Image* shackle = engine::makePanel(w, lock, "Shackle", {11, 5, 14, 17}, st::kGold);
    shackle->cornerRadius = 7.0f;
    shackle->raycastTarget = false;
    // Drawn in the badge's own colour, it turns the gold plate into an open loop with sides 3
    // wide.
    engine::Image* hole = engine::makePanel(w, shackle, "Hole", {3, 3, 8, 12}, kBadge);
    hole->cornerRadius = 4.0f;
    hole->raycastTarget = false;
    // Created after the shackle, so it covers the shackle's lower end: the shackle reaches down to
    // 22 and the body starts at 15.
    engine::Image* body = engine::makePanel(w, lock, "Body", {8, 15, 20, 15}, st::kGold);
    body->cornerRadius = 3.0f;
    body->raycastTarget = false;
    engine::Image* tick = badge("Tick", st::kGreen);
    engine::Text* mark =
        st::heading(w, tick, "Mark", {0, 0, 36, 36}, "\u2713", 26, engine::kWhite, TextAlign::Center);
    mark->raycastTarget = false;
    // The tick starts hidden while the padlock starts shown, so a swatch looks locked until the
    // picker updates it.
    tick->gameObject().setActive(false);
    // Called once per swatch in colour order, so entry k of both lists belongs to colour k.
    picker->locks.emplace_back(&lock->gameObject());
    picker->ticks.emplace_back(&tick->gameObject());
}

/// The paint shop, on the car shop's screen so the camera keeps orbiting.
void buildPaint(engine::World& w, Parts& p) {
    GameObject* paint = p.paint;
    game::ColorPicker* picker = p.picker;
    st::button(
        w, paint, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate,
        [paintPanel = Ref<GameObject>(paint), shopPanel = Ref<GameObject>(p.shop),
         picker = Ref<game::ColorPicker>(picker)] {
            if (!picker) {
                return;
            }
            // Leaving undoes a preview: the car goes back to the chosen colour.
            picker->ColorChange(engine::Preferences::getInt(game::keys::selectedcolor, 1));
            paintPanel->setActive(false);
            shopPanel->setActive(true);
        },
        26);
    st::heading(w, paint, "Heading", {236, 28, 600, 64}, "PAINT SHOP", 54);
    engine::Text* cash = st::cashPill(w, paint, "Cash", {1010, 24, 246, 60});
    cash->gameObject().addComponent<game::Coin_Amount>()->CashAmount = cash;

    // Names for entries 0 to 5 of ColorPicker::kColors; the two lists must keep the same order.
    constexpr const char* kNames[6] = {"White", "Yellow", "Grey", "Red", "Black", "Blue"};
    for (int k = 0; k < 6; ++k) {
        const float x = 292.0f + 120.0f * static_cast<float>(k);
        // A pale disc 5 larger on each side, made before the swatch so that just its edge shows as
        // a border.
        engine::Image* ring = engine::makePanel(w, paint, std::string("Ring ") + kNames[k],
                                                {x - 5, 425, 106, 106}, {1.0f, 1.0f, 1.0f, 0.85f});
        ring->cornerRadius = 53.0f;
        ring->raycastTarget = false;
        engine::Button* swatch =
            st::button(w, paint, kNames[k], {x, 430, 96, 96}, "", game::ColorPicker::kColors[size_t(k)],
                       [picker = Ref<game::ColorPicker>(picker), k] {
                           if (picker) {
                               picker->ColorChange(k);
                           }
                       });
        swatch->gameObject().getComponent<engine::Image>()->cornerRadius = 48.0f;
        swatchMarks(w, swatch, picker);
    }

    GameObject* buy = engine::makeUiObject(w, paint, "BuyGroup");
    engine::Button* buyButton = st::button(w, buy, "Buy", {400, kActionRow, 300, 96}, "", st::kOrange,
                                           call(picker, &game::ColorPicker::buy));
    // The price is read from the picker when the button is built and the returned text is not
    // kept, so a later change of price would not reach this label.
    twoLineLabel(w, buyButton, "BUY", std::to_string(picker->price));
    st::button(w, buy, "WatchAd", {720, kActionRow, 200, 96}, "FREE\nWATCH AD", st::kGreen,
               call(picker, &game::ColorPicker::watchadColor), 22);

    GameObject* next = engine::makeUiObject(w, paint, "NextGroup");
    st::button(
        w, next, "Next", {490, kActionRow, 300, 96}, "NEXT", st::kOrange,
        [panel = Ref<game::MainPanel>(p.panel), screen = Ref<GameObject>(p.shopScreen),
         modes = Ref<GameObject>(p.modes)] {
            if (!panel) {
                return;
            }
            // slect_color runs before the screens change. The whole shop screen is then hidden,
            // not just the paint panel, which stays marked active inside it.
            panel->slect_color();
            screen->setActive(false);
            modes->setActive(true);
        },
        40, st::kInk);

    // Car 0 is enough whichever car is on show, because the five share one paint material.
    picker->car = p.cars[0];
    picker->playbtn = next;
    picker->buybtn = buy;
    picker->noCash = p.noCash;
    paint->setActive(false);
}

// Describes one mode card. The text pointers are not owned, so what they point to must last while
// the cards are built; the stunt text is a local string declared before the array. A null unlock
// means a card without a lock cover.
struct ModeCard {
    const char* name;
    const char* title;
    const char* text;
    Vec4 colour;
    const char* unlock; ///< reward string of its lock, or null
};

// Lays out four cards whose position gives the mode number, 1 to 4, sent to ModeSel. Cards with an
// unlock string get a cover over their text and PLAY button, and the covers go into Parts::locks
// for wirePanel to pass on. Reordering the cards would therefore change the mode numbers and could
// change the lock order.
void buildModes(engine::World& w, Parts& p) {
    GameObject* modes = p.modes;
    game::MainPanel* panel = p.panel;
    engine::Image* shade = st::dimmer(w, modes, "Shade");
    shade->color = {0.0f, 0.0f, 0.0f, 0.45f};
    st::button(
        w, modes, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate,
        [panel = Ref<game::MainPanel>(panel), screen = Ref<GameObject>(p.shopScreen)] {
            if (panel) {
                // The screen is shown again explicitly after this call, because the paint shop's
                // NEXT button hid it.
                panel->back2carSelection();
                screen->setActive(true);
            }
        },
        26);
    st::heading(w, modes, "Heading", {236, 28, 800, 64}, "CHOOSE A MODE", 54);

    // The level count is taken from the level list itself, so the card stays right when levels are
    // added.
    const std::string stuntText =
        "Ramps, jumps and\n" + std::to_string(gameplay::stuntLevels().size()) + " stunt levels\nto master.";
    const ModeCard kCards[4] = {
        {"FreeRoam", "FREE ROAM", "Cruise the city,\ntake on missions\nand beat the\nspeed cameras.",
         st::kGreen, nullptr},
        {"Police", "POLICE CHASE", "Reach the finish\nwith the police\nright on your tail.", st::kBlue,
         "police"},
        {"Bomb", "BOMB RUN", "Keep your speed\nup, or the bomb\ngoes off.", st::kRed, "bomb"},
        {"Stunt", "STUNTS", stuntText.c_str(), st::kOrange, "stunt"},
    };
    // Counts covers, not cards, since the free-roam card has none. Parts::locks has room for
    // three, so a fourth locked card needs a bigger array.
    int lock = 0;
    for (int k = 0; k < 4; ++k) {
        const ModeCard& m = kCards[k];
        engine::Image* c =
            st::card(w, modes, m.name, {52.0f + 300.0f * static_cast<float>(k), 140, 276, 440});
        engine::Image* strip = engine::makePanel(w, c, "Strip", {18, 18, 240, 10}, m.colour);
        strip->cornerRadius = 5.0f;
        st::heading(w, c, "Title", {0, 50, 276, 50}, m.title, 32, engine::kWhite, TextAlign::Center);
        st::body(w, c, "Text", {0, 120, 276, 150}, m.text, 24, st::kMuted, TextAlign::Center);
        // Cards count from 0, modes from 1: Police at index 1 is mode 2.
        const int mode = k + 1;
        st::button(
            w, c, "Play", {38, 340, 200, 72}, "PLAY", m.colour,
            [panel = Ref<game::MainPanel>(panel), modesScreen = Ref<GameObject>(modes), mode] {
                if (!panel) {
                    return;
                }
                panel->ModeSel(mode);
                if (mode == 4) {
                    // Stunts stay in the menu: the level list picks the level.
                    modesScreen->setActive(false);
                    panel->GoToLevelSel();
                }
            },
            34, mode == 2 ? engine::kWhite : st::kInk);
        if (m.unlock != nullptr) {
            // The title stays readable above the lock; the lock covers the rest of the card.
            engine::Image* overlay =
                engine::makePanel(w, c, "Lock", {3, 108, 270, 329}, {0.04f, 0.05f, 0.09f, 1.0f});
            overlay->cornerRadius = 20.0f;
            st::heading(w, overlay, "Locked", {0, 30, 270, 50}, "LOCKED", 38, st::kGold, TextAlign::Center);
            st::body(w, overlay, "How", {0, 92, 270, 70}, "Watch an ad\nto unlock for good", 22, st::kMuted,
                     TextAlign::Center);
            st::button(
                w, overlay, "Unlock", {35, 232, 200, 72}, "UNLOCK", st::kGreen,
                [panel = Ref<game::MainPanel>(panel), reward = std::string(m.unlock)] {
                    if (panel) {
                        panel->OpenModeReardVideo(reward);
                    }
                },
                30, st::kInk);
            // The cover, not the card, is recorded, so hiding it uncovers the PLAY button beneath.
            p.locks[static_cast<size_t>(lock++)] = &overlay->gameObject();
        }
    }
    modes->setActive(false);
}

// Builds the stunt level grid in a size that fits the number of levels. Buttons start unusable
// under a lock picture, and LevelSelection receives both in level order. A tap asks LevelSelection
// to open the level and reads the answer from whether the list is still showing.
void buildLevels(engine::World& w, Parts& p) {
    GameObject* levels = p.levels;
    auto* list = levels->addComponent<game::LevelSelection>();
    engine::Image* shade = st::dimmer(w, levels, "Shade");
    shade->color = {0.0f, 0.0f, 0.0f, 0.5f};
    st::button(w, levels, "Home", {40, 28, 150, 64}, "HOME", st::kSlate,
               call(list, &game::LevelSelection::Back), 26);
    st::button(w, levels, "Modes", {210, 28, 190, 64}, "< MODES", st::kSlate,
               call(p.panel, &game::MainPanel::Back2Mods), 26);
    st::heading(w, levels, "Heading", {430, 28, 800, 64}, "STUNT LEVELS", 54);

    // One button per level file, eight to a row; more than three rows shrink to fit above the hint.
    constexpr int kColumns = 8;
    const int count = static_cast<int>(gameplay::stuntLevels().size());
    // Rounds up: 20 levels make (20 + 7) / 8 = 3 rows. The minimum of 1 keeps the division below
    // valid for an empty list.
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    // Three rows or fewer keep full size. 40 levels give 5 rows and a scale of 0.6, so buttons are
    // 72 wide and 84 apart, and the last row ends at 558, above the hint at 600.
    const float scale = std::min(1.0f, 3.0f / static_cast<float>(rows));
    const float size = 120.0f * scale;
    // Cuts the fraction off, so text errs on the small side: 46 points at 0.6 become 27.
    auto fit = [scale](int points) { return static_cast<int>(static_cast<float>(points) * scale); };
    for (int k = 0; k < count; ++k) {
        const float x = 90.0f + 140.0f * scale * static_cast<float>(k % kColumns);
        const float y = 150.0f + 140.0f * scale * static_cast<float>(k / kColumns);
        engine::Button* b = st::button(
            w, levels, "Level " + std::to_string(k + 1), {x, y, size, size}, std::to_string(k + 1),
            st::kOrange,
            [list = Ref<game::LevelSelection>(list), ui = Ref<GameObject>(levels),
             loading = Ref<GameObject>(p.loading), k] {
                if (!list) {
                    return;
                }
                list->OpenLevel(k);
                // The call's result is read from the screen: a hidden list means the level was
                // taken, and list->UI below names this same object. Without the check a locked
                // level would start the loading scene.
                if (ui->activeSelf()) {
                    return; // a locked level: nothing chosen
                }
                loading->setActive(true);
                game::LoadScene::SceneName = "Gameplay";
                list->world().loadScene("LoadingScene");
            },
            fit(46), st::kInk);
        // Locked until the list opens it.
        b->interactable = false;
        // Switched off in both ways, so it takes no tap until it is enabled; the lock picture made
        // next covers its orange face.
        b->setEnabled(false);
        engine::Image* lockImage =
            engine::makePanel(w, b, "Lock", {0, 0, size, size}, {0.09f, 0.10f, 0.15f, 1.0f});
        lockImage->cornerRadius = 18.0f * scale;
        st::heading(w, lockImage, "Number", {0, 14 * scale, size, 50 * scale}, std::to_string(k + 1), fit(34),
                    st::kMuted, TextAlign::Center);
        st::body(w, lockImage, "Locked", {0, 66 * scale, size, 36 * scale}, "LOCKED", fit(20), st::kMuted,
                 TextAlign::Center);
        // The button and its lock are appended together, so both lists hold level k at index k.
        list->levels.emplace_back(&b->gameObject());
        list->Lock_Images.emplace_back(&lockImage->gameObject());
    }
    st::body(w, levels, "Hint", {0, 600, 1280, 36}, "Finish a level to open the next one.", 24, st::kMuted,
             TextAlign::Center);
    list->UI = levels;
    list->LoadingScreen = p.loading;
    levels->setActive(false);
}

// Fills the settings panel and ties its options to one graphics_chnager, placed on the controller
// so it is active even while this panel is hidden. The options are handed to that component as
// they are made, so it can reach the button of each choice.
void buildSettings(engine::World& w, Parts& p) {
    GameObject* panel = p.settings;
    st::dimmer(w, panel, "Shade");
    engine::Image* c = st::card(w, panel, "Card", {190, 100, 900, 520});
    st::heading(w, c, "Heading", {50, 30, 600, 64}, "SETTINGS", 50);
    st::button(
        w, c, "Close", {814, 26, 60, 60}, "X", st::kSlate,
        [panel = Ref<GameObject>(panel)] {
            if (panel) {
                panel->setActive(false);
            }
        },
        30);

    auto* settings = p.controller->addComponent<game::graphics_chnager>();
    auto op = [settings](void (game::graphics_chnager::*fn)()) { return call(settings, fn); };
    auto withArg = [s = Ref<game::graphics_chnager>(settings)](void (game::graphics_chnager::*fn)(int),
                                                               int arg) {
        // The function and number are copied into the action, which outlives this function; the
        // reference is tested at each tap.
        return [s, fn, arg] {
            if (s) {
                (s.get()->*fn)(arg);
            }
        };
    };
    // The three option columns begin at 280, 480 and 680; options are 180 wide, so the last one
    // ends at 860 on the 900-wide card.
    const float x0 = 280.0f;
    const float step = 200.0f;
    const Vec4 rowLabel = engine::kWhite;
    st::heading(w, c, "GraphicsLabel", {50, 130, 220, 64}, "GRAPHICS", 28, rowLabel);
    settings->lowGraphic = st::option(w, c, "Low", {x0, 130, 180, 64}, "LOW",
                                      withArg(&game::graphics_chnager::updateGraphics, 0));
    settings->mediumGraphic = st::option(w, c, "Medium", {x0 + step, 130, 180, 64}, "MEDIUM",
                                         withArg(&game::graphics_chnager::updateGraphics, 1));
    settings->highGraphic = st::option(w, c, "High", {x0 + 2 * step, 130, 180, 64}, "HIGH",
                                       withArg(&game::graphics_chnager::updateGraphics, 2));

    st::heading(w, c, "SteeringLabel", {50, 250, 220, 64}, "STEERING", 28, rowLabel);
    settings->steering = st::option(w, c, "Wheel", {x0, 250, 180, 64}, "WHEEL",
                                    op(&game::graphics_chnager::stering_controller));
    settings->tilt = st::option(w, c, "Tilt", {x0 + step, 250, 180, 64}, "TILT",
                                op(&game::graphics_chnager::tilt_controller));
    settings->arrows = st::option(w, c, "Arrows", {x0 + 2 * step, 250, 180, 64}, "ARROWS",
                                  op(&game::graphics_chnager::arrow_controller));

    st::heading(w, c, "SoundLabel", {50, 370, 220, 64}, "SOUND", 28, rowLabel);
    settings->soundon = st::option(w, c, "SoundOn", {x0, 370, 180, 64}, "ON",
                                   withArg(&game::graphics_chnager::soundmanage, 1));
    settings->soundoff = st::option(w, c, "SoundOff", {x0 + step, 370, 180, 64}, "OFF",
                                    withArg(&game::graphics_chnager::soundmanage, 0));
    st::body(w, c, "Note", {50, 450, 800, 40}, "Quality and sound are kept for your next drive.", 22);
    panel->setActive(false);
}

// Builds the quit question. Both buttons go to MainPanel, which gets this panel from wirePanel as
// exit; nothing here hides it after NO, so that is left to MainPanel.
void buildExit(engine::World& w, Parts& p) {
    st::dimmer(w, p.exit, "Shade");
    engine::Image* c = st::card(w, p.exit, "Card", {340, 210, 600, 300});
    st::heading(w, c, "Heading", {0, 40, 600, 64}, "Leave Tarmac?", 46, engine::kWhite, TextAlign::Center);
    st::body(w, c, "Body", {0, 110, 600, 40}, "Your cars and cash are saved.", 24, st::kMuted,
             TextAlign::Center);
    st::button(w, c, "No", {60, 190, 220, 72}, "NO", st::kSlate, call(p.panel, &game::MainPanel::No), 32);
    st::button(w, c, "Yes", {320, 190, 220, 72}, "YES", st::kRed, call(p.panel, &game::MainPanel::Yes), 32);
    p.exit->setActive(false);
}

// Builds the panel for other games: three tiles, each with its own LoadCp that is given the
// picture and handles the tap. The hub's FEATURED button reaches this panel through
// CrossPromotion, while the close button hides it directly.
void buildPromotion(engine::World& w, Parts& p) {
    st::dimmer(w, p.promo, "Shade");
    engine::Image* c = st::card(w, p.promo, "Card", {190, 120, 900, 480});
    st::heading(w, c, "Heading", {50, 30, 700, 60}, "MORE GAMES", 46);
    st::button(
        w, c, "Close", {814, 26, 60, 60}, "X", st::kSlate,
        [promo = Ref<GameObject>(p.promo)] {
            if (promo) {
                promo->setActive(false);
            }
        },
        30);
    for (int k = 0; k < 3; ++k) {
        const Rect r{60.0f + 270.0f * static_cast<float>(k), 120, 240, 240};
        engine::Image* slot =
            engine::makePanel(w, c, "Slot " + std::to_string(k), r, {0.12f, 0.15f, 0.24f, 1.0f});
        slot->cornerRadius = 18.0f;
        st::body(w, slot, "Waiting", {0, 0, r.w, r.h}, "...", 30, st::kMuted, TextAlign::Center);
        auto* picture = engine::makeWidget<engine::RawImage>(w, c, "Tile " + std::to_string(k), r);
        auto* tileButton = picture->gameObject().addComponent<engine::Button>();
        // The button is added by hand to the picture's object, so its tap area is set to the same
        // rectangle as the picture.
        tileButton->setLocalRect(r);
        tileButton->interactable = false;
        engine::Image* frame = engine::makePanel(w, picture, "Frame", {0, r.h - 8, r.w, 8}, st::kOrange);
        frame->raycastTarget = false;
        frame->gameObject().setActive(false);
        auto* tile = picture->gameObject().addComponent<game::LoadCp>();
        tile->CpID = k;
        tile->YourRawImage = picture;
        tileButton->onClick.addListener([] { game::VT_SoundManager::playClick(); });
        st::onTap(tileButton, call(tile, &game::LoadCp::OpenLink));
    }
    st::body(w, c, "Note", {0, 390, 900, 40}, "Tap a game to see it in the store.", 22, st::kMuted,
             TextAlign::Center);
    p.promo->setActive(false);
}

// Builds the cover shown just before a scene change. Its backdrop is the night colour at 94%, so
// the old screen is barely visible, and it spans the whole canvas.
void buildLoadingOverlay(engine::World& w, Parts& p) {
    engine::Image* back = engine::makePanel(w, p.loading, "Backdrop", engine::Canvas::referenceRect(),
                                            {st::kNight.x, st::kNight.y, st::kNight.z, 0.94f});
    (void)back;
    st::heading(w, p.loading, "Text", {0, 320, 1280, 80}, "LOADING...", 56, engine::kWhite,
                TextAlign::Center);
    p.loading->setActive(false);
}

// Copies the finished screens into MainPanel's fields. It has to come after buildHub made the free
// cash label and buildModes the lock covers: earlier, those pointers would still be null and
// MainPanel would be given the nulls.
void wirePanel(Parts& p) {
    game::MainPanel* panel = p.panel;
    panel->mainmenu = p.hub;
    panel->carselection = p.shopScreen;
    panel->modeSelection = p.modes;
    panel->Levelselection = p.levels;
    panel->exit = p.exit;
    panel->Modes = {Ref<GameObject>(p.locks[0]), Ref<GameObject>(p.locks[1]), Ref<GameObject>(p.locks[2])};
    panel->pricetxt = p.freeCash;
    panel->loading = p.loading;
    panel->setting = p.settings;
    // The turntable, not a car: it carries all five, so it stands for whichever is chosen.
    panel->active_car = p.turntable;
}

} // namespace

// Makes the world and the ad placements at once and queues the rest as steps that rely on running
// in the order given. The steps share Parts through a shared_ptr and the world by reference, so
// the world must outlive them. Later steps depend on earlier ones: the shop needs the cars, the
// buttons need the screens, and wirePanel needs the labels and covers.
void buildMainMenu(engine::SceneBuild& build) {
    engine::World& w = build.world();
    auto p = std::make_shared<Parts>();
    buildWorld(w, *p);
    // This scene's network B placements, for the ad manager's interstitials and rewarded ads.
    buildNetworkB(w);

    build.step([&w, p] { buildShowroom(w, *p); });
    build.step([&w, p] {
        // Every screen exists (empty) before any button that names one is made; later siblings
        // draw on top.
        p->controller = w.createObject("MenuController");
        p->panel = p->controller->addComponent<game::MainPanel>();
        p->canvas = engine::makeCanvas(w, "MenuCanvas", 0);
        p->hub = engine::makeUiObject(w, p->canvas, "MainMenu");
        p->shopScreen = engine::makeUiObject(w, p->canvas, "CarSelection");
        p->shop = engine::makeUiObject(w, p->shopScreen, "Shop");
        p->paint = engine::makeUiObject(w, p->shopScreen, "Paint");
        // On the always-shown controller, so colour 1 is owned before the paint shop first opens.
        p->picker = p->controller->addComponent<game::ColorPicker>();
        p->modes = engine::makeUiObject(w, p->canvas, "ModeSelection");
        p->levels = engine::makeUiObject(w, p->canvas, "LevelSelection");
        p->settings = engine::makeUiObject(w, p->canvas, "Settings");
        p->exit = engine::makeUiObject(w, p->canvas, "Exit");
        p->promo = engine::makeUiObject(w, p->canvas, "CrossPromotion");
        p->dailyReward = engine::makeUiObject(w, p->canvas, "DailyReward");
        p->hourlyReward = engine::makeUiObject(w, p->canvas, "HourlyReward");
        p->loading = engine::makeUiObject(w, p->canvas, "Loading");
    });
    build.step([&w, p] { buildHub(w, *p); });
    build.step([&w, p] {
        buildNoCash(w, *p);
        buildShop(w, *p);
    });
    build.step([&w, p] { buildPaint(w, *p); });
    build.step([&w, p] { buildModes(w, *p); });
    build.step([&w, p] { buildLevels(w, *p); });
    build.step([&w, p] { buildSettings(w, *p); });
    build.step([&w, p] {
        buildExit(w, *p);
        buildPromotion(w, *p);
        buildLoadingOverlay(w, *p);
        wirePanel(*p);
        // The daily and hourly rewards, opened from under the cash.
        const RewardPanels rewards = buildRewardPanels(w, p->dailyReward, p->hourlyReward);
        // The buttons sit under the cash pill, which ends at 84: the first at 100, the second at
        // 172.
        rewardButtons(w, p->hub, {1010, 100, 246, 60}, {1010, 172, 246, 60}, rewards);
    });
    // The level-list game's screens, beside the main game's on the same canvas.
    build.step([&w, p] {
        // The turntable's parent is the stand, so hiding it takes the rim, the turntable and the
        // cars away together.
        levellistmenu::buildLevelListMenu(w, p->canvas, p->hub, p->turntable->parent());
        // Last on the canvas: a payment's note draws over whichever screen is open.
        st::cashToast(w, p->canvas, {760, 28, 236, 52});
    });
}

} // namespace scenes
