#include "scenes/VtLevelSelectionScene.h"

#include "engine/prefs/Preferences.h"
#include "game/menus/LevelScreenBackKey.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LoadScene.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/Scenes.h"
#include "game/menus/VT_LevelSelection.h"
#include "game/state/Keys.h"
#include "scenes/AdPlacements.h"
#include "scenes/ButtonCalls.h"
#include "scenes/MenuStyle.h"
#include "scenes/TemplateLevels.h"

#include <algorithm>
#include <memory>
#include <string>

namespace scenes {

using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::TextAlign;
namespace st = style;

void startTestDrive(game::VT_LevelSelection& screen) {
    engine::Preferences::setInt(game::keys::precar, engine::Preferences::getInt(game::keys::carnum, 0));
    game::LoadScene::SceneName = std::string(game::sceneName(game::Scenes::VT_Gameplay));
    screen.currentmode = 4;
    screen.playMode();
}

namespace {

/// A level button at full size and the room between two neighbours, before the list shrinks them.
constexpr float kLevelButton = 120.0f;
constexpr float kLevelGap = 20.0f;
constexpr int kMinColumns = 8;

struct Grid {
    int columns = kMinColumns;
    float scale = 1.0f;
};

/// The columns that give `count` levels the largest buttons in kLevelListArea (the fewest on a tie).
Grid levelGrid(int count) {
    const float pitch = kLevelButton + kLevelGap;
    Grid best{kMinColumns, 0.0f};
    // Rows of quarter-size buttons are as wide as it is worth trying.
    const int widest = std::max(kMinColumns, static_cast<int>(kLevelListArea.w / (pitch * 0.25f)));
    for (int columns = kMinColumns; columns <= widest; ++columns) {
        const int rows = std::max(1, (count + columns - 1) / columns);
        // The last button of a row (and the bottom row) needs no gap after it.
        const float byWidth = kLevelListArea.w / (pitch * static_cast<float>(columns) - kLevelGap);
        const float byHeight = kLevelListArea.h / (pitch * static_cast<float>(rows) - kLevelGap);
        const float scale = std::min({1.0f, byWidth, byHeight});
        if (scale > best.scale + 1e-4f) {
            best = {columns, scale};
        }
    }
    return best;
}

} // namespace

Rect levelButtonRect(int index, int count) {
    const Grid grid = levelGrid(count);
    const float size = kLevelButton * grid.scale;
    const float pitch = (kLevelButton + kLevelGap) * grid.scale;
    const int columns = std::min(grid.columns, std::max(count, 1));
    const float rowWidth = pitch * static_cast<float>(columns) - kLevelGap * grid.scale;
    const float left = kLevelListArea.x + (kLevelListArea.w - rowWidth) * 0.5f;
    return {left + pitch * static_cast<float>(index % grid.columns),
            kLevelListArea.y + pitch * static_cast<float>(index / grid.columns), size, size};
}

namespace {

struct Parts {
    GameObject* controller = nullptr;
    game::VT_LevelSelection* screen = nullptr;
    game::LevelScreenBackKey* backKey = nullptr;
    engine::Canvas* canvas = nullptr;
    GameObject* modes = nullptr;
    GameObject* levels = nullptr;
    GameObject* loading = nullptr;
    GameObject* backLoading = nullptr;
};

engine::Image* decoration(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                          engine::Vec4 colour, float radius) {
    engine::Image* i = engine::makePanel(w, parent, std::move(name), r, colour);
    i->cornerRadius = radius;
    i->raycastTarget = false;
    return i;
}

/// One mode card as ModeSelection and the lock overlays expect it: a button whose child 0 is its
/// face and child 1 its highlight (an orange rim with "SELECTED" under the text, hidden until
/// chosen), then a coloured band with the mode's name and a line on what it is.
engine::Button* modeCard(engine::World& w, GameObject* panel, const std::string& name, const Rect& r,
                         const std::string& title, const std::string& kind, const std::string& blurb,
                         engine::Vec4 colour, std::function<void()> action) {
    engine::Button* card = st::button(w, panel, name, r, "", st::kCardEdge, std::move(action));
    card->gameObject().getComponent<engine::Image>()->cornerRadius = 22.0f;
    const Rect local{0, 0, r.w, r.h};
    decoration(w, card, "Face", local.inset(3.0f), st::kCard, 20.0f);
    engine::Image* rim = decoration(w, card, "Highlight", local, st::kOrange, 22.0f);
    decoration(w, rim, "Inner", local.inset(6.0f), {0.15f, 0.13f, 0.14f, 1.0f}, 17.0f);
    st::heading(w, rim, "Selected", {0, r.h - 52, r.w, 36}, "SELECTED", 24, st::kOrange, TextAlign::Center);
    rim->gameObject().setActive(false);
    engine::Image* band = decoration(w, card, "Band", {14, 14, r.w - 28, 150}, colour, 16.0f);
    st::heading(w, band, "Title", {0, 30, r.w - 28, 64}, title, 34, st::kInk, TextAlign::Center);
    st::body(w, band, "Kind", {0, 94, r.w - 28, 30}, kind, 20, st::kInk, TextAlign::Center);
    st::body(w, card, "Blurb", {16, 178, r.w - 32, 120}, blurb, 21, st::kMuted, TextAlign::Center);
    return card;
}

/// The lock over a mode card: the title stays readable, the rest is covered (taps too) and offers the
/// rewarded ad that opens the mode.
GameObject* modeLock(engine::World& w, GameObject* panel, const std::string& name, const Rect& card,
                     const std::string& how, std::function<void()> unlock) {
    engine::Image* lock = engine::makePanel(
        w, panel, name, {card.x + 3, card.y + 172, card.w - 6, card.h - 175}, {0.04f, 0.05f, 0.09f, 1.0f});
    lock->cornerRadius = 20.0f;
    const float width = card.w - 6;
    st::heading(w, lock, "Locked", {0, 14, width, 44}, "LOCKED", 34, st::kGold, TextAlign::Center);
    st::body(w, lock, "How", {0, 58, width, 60}, how, 20, st::kMuted, TextAlign::Center);
    st::button(w, lock, "Unlock", {14, 128, width - 28, 62}, "WATCH AD TO UNLOCK", st::kGreen,
               std::move(unlock), 18, st::kInk);
    return &lock->gameObject();
}

void buildModes(engine::World& w, Parts& p) {
    GameObject* panel = p.modes;
    game::VT_LevelSelection* screen = p.screen;
    st::road(w, panel, 548);
    st::button(w, panel, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate,
               call(screen, &game::VT_LevelSelection::BackBtn), 26);
    st::heading(w, panel, "Heading", {240, 24, 800, 72}, "CHOOSE A MODE", 54, engine::kWhite,
                TextAlign::Center);

    auto* chooser = panel->addComponent<game::ModeSelection>();
    const float width = 270.0f;
    const float gap = 24.0f;
    const float left = (1280.0f - 4.0f * width - 3.0f * gap) * 0.5f;
    auto slot = [&](int k) { return Rect{left + (width + gap) * static_cast<float>(k), 112, width, 380}; };
    const std::string levelCount = std::to_string(vtplay::templateStuntLevelCount()) + " LEVELS";
    engine::Button* stunt = modeCard(w, panel, "Stunt", slot(0), "STUNT LEVELS", levelCount,
                                     "Ramps, gaps and drops\nover the sea.\nFinish one to open\nthe next.",
                                     st::kOrange, call(chooser, &game::ModeSelection::mode1));
    engine::Button* drift = modeCard(w, panel, "Drift", slot(1), "DRIFT", "FREE RIDE",
                                     "No clock, no finish.\nSlide the car\nwherever you like.", st::kBlue,
                                     call(chooser, &game::ModeSelection::mode2));
    engine::Button* endless = modeCard(
        w, panel, "Endless", slot(2), "ENDLESS", "RUN", "One road that never\nends. How far can\nyou go?",
        {0.62f, 0.36f, 0.92f, 1.0f}, call(chooser, &game::ModeSelection::mode3));
    chooser->mode = {Ref<GameObject>(&stunt->gameObject()), Ref<GameObject>(&drift->gameObject()),
                     Ref<GameObject>(&endless->gameObject())};
    screen->mode3Locked = modeLock(w, panel, "EndlessLock", slot(2), "Watch an ad to\nunlock it for good",
                                   call(screen, &game::VT_LevelSelection::mode3Unlocked));

    // Not a mode to choose: once open, the card itself starts the drive.
    modeCard(w, panel, "TestDrive", slot(3), "TEST DRIVE", std::to_string(kTestDriveSeconds) + " SECONDS",
             "Take the car you\npicked for a spin,\nthen it is back to\nthe garage.", st::kGreen,
             [s = Ref<game::VT_LevelSelection>(screen)] {
                 if (s) {
                     startTestDrive(*s);
                 }
             });
    screen->mode4locked = modeLock(w, panel, "TestDriveLock", slot(3), "Watch an ad to\nopen the test drive",
                                   call(screen, &game::VT_LevelSelection::mode4Unlocked));

    st::button(w, panel, "Play", {490, 524, 300, 100}, "PLAY", st::kOrange,
               call(screen, &game::VT_LevelSelection::playMode), 60, st::kInk);
}

/// A level button as VT_LevelSelection::CacheButtons and the lock list expect it, named with its
/// number: child 0 the highlight (an orange rim), 1 the face, 2 a strip of road, 3 the lock picture
/// (hidden once the level is open), 4 the caption the screen writes.
engine::Button* levelButton(engine::World& w, GameObject* parent, int number, const Rect& r) {
    engine::Button* b = st::button(w, parent, std::to_string(number), r, "", st::kCardEdge, {});
    const float s = r.w / kLevelButton;
    const Rect local{0, 0, r.w, r.h};
    b->gameObject().getComponent<engine::Image>()->cornerRadius = 18.0f * s;
    decoration(w, b, "Highlight", local, st::kOrange, 18.0f * s);
    decoration(w, b, "Face", local.inset(6.0f * s), st::kSlate, 13.0f * s);
    engine::Image* road =
        decoration(w, b, "Road", {18 * s, 26 * s, 84 * s, 34 * s}, {0.11f, 0.12f, 0.15f, 1.0f}, 6.0f * s);
    for (int k = 0; k < 3; ++k) {
        decoration(w, road, "Lane " + std::to_string(k),
                   {(6.0f + 28.0f * static_cast<float>(k)) * s, 15 * s, 18 * s, 4 * s}, st::kGold, 2.0f * s);
    }
    const engine::Vec4 lockFace{0.07f, 0.08f, 0.12f, 1.0f};
    engine::Image* lock = decoration(w, b, "Lock", local.inset(6.0f * s), lockFace, 13.0f * s);
    const engine::Vec4 metal = st::kMuted;
    decoration(w, lock, "Shackle", {39 * s, 10 * s, 30 * s, 36 * s}, metal, 15.0f * s);
    decoration(w, lock, "Hole", {45 * s, 16 * s, 18 * s, 28 * s}, lockFace, 9.0f * s);
    decoration(w, lock, "Body", {32 * s, 30 * s, 44 * s, 32 * s}, metal, 6.0f * s);
    st::heading(w, b, "Caption", {0, 76 * s, r.w, 34 * s}, "Level " + std::to_string(number),
                std::max(12, static_cast<int>(24.0f * s)), engine::kWhite, TextAlign::Center);
    // Locked until the lock list opens it.
    b->interactable = false;
    b->setEnabled(false);
    return b;
}

void buildLevels(engine::World& w, Parts& p) {
    GameObject* panel = p.levels;
    st::button(w, panel, "Back", {40, 28, 190, 64}, "< MODES", st::kSlate,
               call(p.backKey, &game::LevelScreenBackKey::back), 26);
    st::heading(w, panel, "Heading", {240, 16, 800, 60}, "STUNT LEVELS", 50, engine::kWhite,
                TextAlign::Center);
    st::body(w, panel, "Hint", {240, 74, 800, 30}, "Finish a level to open the next one.", 22, st::kMuted,
             TextAlign::Center);

    GameObject* list = engine::makeUiObject(w, panel, "LevelsPanel");
    // The stunt levels open as the hub's list opens them, up to "unlockedStuntLevel", which the
    // driving scene raises; VT_LevelSelection's own LevelsInit follows the template's "Level" and
    // would mark closed levels with the selection highlight, so this screen does not call it.
    auto* locks = panel->addComponent<game::LevelSelection>();
    locks->UI = panel;
    locks->LoadingScreen = p.loading;
    const int count = vtplay::templateStuntLevelCount();
    for (int k = 0; k < count; ++k) {
        engine::Button* b = levelButton(w, list, k + 1, levelButtonRect(k, count));
        locks->levels.emplace_back(&b->gameObject());
        locks->Lock_Images.emplace_back(b->gameObject().findChild("Lock"));
    }
    p.screen->LevelsPanel = list;

    st::button(w, panel, "Play", {490, 544, 300, 84}, "PLAY", st::kOrange,
               call(p.screen, &game::VT_LevelSelection::selectlevel), 50, st::kInk);
}

void buildLoading(engine::World& w, Parts& p) {
    GameObject* panel = p.loading;
    engine::makePanel(w, panel, "Backdrop", engine::Canvas::referenceRect(), st::kNight);
    st::road(w, panel, 470);
    st::heading(w, panel, "Heading", {0, 150, 1280, 80}, "LOADING", 64, engine::kWhite, TextAlign::Center);
    st::body(w, panel, "Tip", {0, 240, 1280, 40}, "Tip: keep the car straight before a ramp.", 26, st::kMuted,
             TextAlign::Center);
    engine::Image* track =
        engine::makePanel(w, panel, "Bar", {240, 340, 800, 30}, {0.14f, 0.17f, 0.26f, 1.0f});
    track->cornerRadius = 15.0f;
    engine::Image* fill = engine::makePanel(w, track, "Fill", {0, 0, 800, 30}, st::kOrange);
    fill->cornerRadius = 15.0f;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->setFillAmount(0.0f);
    engine::Text* percent =
        st::heading(w, panel, "Percent", {0, 390, 1280, 60}, "0%", 40, st::kGold, TextAlign::Center);
    engine::Button* next = st::button(w, panel, "Continue", {490, st::kAdBannerTop - 100, 300, 60},
                                      "CONTINUE", st::kSlate, {}, 26);

    auto* loader = panel->addComponent<game::LoadScene>();
    loader->loadingslider = fill;
    loader->Loadingtext = &percent->gameObject();
    loader->ContinueButton = &next->gameObject();
    st::onTap(next, call(loader, &game::LoadScene::ContinueLoadScene));
    // Shown by the play buttons; its loader starts the drive's load the moment it shows.
    panel->setActive(false);
}

void buildBackLoading(engine::World& w, Parts& p) {
    engine::makePanel(w, p.backLoading, "Backdrop", engine::Canvas::referenceRect(),
                      {st::kNight.x, st::kNight.y, st::kNight.z, 0.94f});
    st::heading(w, p.backLoading, "Text", {0, 320, 1280, 80}, "LOADING...", 56, engine::kWhite,
                TextAlign::Center);
    p.backLoading->setActive(false);
}

void buildCoins(engine::World& w, Parts& p) {
    GameObject* wallet = engine::makeUiObject(w, p.canvas, "Wallet");
    st::coinPill(w, wallet, {1010, 24, 246, 60});
}

} // namespace

void buildVtLevelSelection(engine::SceneBuild& build) {
    engine::World& w = build.world();
    auto p = std::make_shared<Parts>();
    st::menuCamera(w);

    // This scene's network B placements, for the mode unlocks' rewarded ads and the interstitial
    // before a level.
    buildNetworkB(w);

    build.step([&w, p] {
        p->controller = w.createObject("LevelController");
        p->screen = p->controller->addComponent<game::VT_LevelSelection>();
        p->screen->PreviousScene = game::Scenes::VT_PlayerSelection;
        p->screen->NextScene = game::Scenes::VT_Gameplay;
        p->backKey = p->controller->addComponent<game::LevelScreenBackKey>();
        p->backKey->screen = p->screen;
        p->canvas = engine::makeCanvas(w, "LevelSelectCanvas", 0);
        // Later siblings draw on top: the coins over both panels, the loading pictures over all.
        p->modes = engine::makeUiObject(w, p->canvas, "ModeSelection");
        p->levels = engine::makeUiObject(w, p->canvas, "LevelSelection");
        buildCoins(w, *p);
        p->loading = engine::makeUiObject(w, p->canvas, "LoadingScreen");
        p->backLoading = engine::makeUiObject(w, p->canvas, "BackLoading");
        p->screen->ModeSelection = p->modes;
        p->screen->LevelSelection = p->levels;
        p->screen->LoadingScreen = p->loading;
        p->screen->loadingscreen1 = p->backLoading;
    });
    build.step([&w, p] { buildModes(w, *p); });
    build.step([&w, p] {
        buildLevels(w, *p);
        // The mode panel comes first; PLAY on the stunt card opens the list.
        p->levels->setActive(false);
    });
    build.step([&w, p] {
        buildLoading(w, *p);
        buildBackLoading(w, *p);
    });
}

} // namespace scenes
