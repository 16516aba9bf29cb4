/*
 * Builds the menu in queued steps that share one Parts: the first creates the controller, canvas
 * and screen objects, and the later ones fill them in. The builders dereference what the first
 * step stores, so that order must hold. Buttons either call a method of MainMenu2 or
 * VT_GraphicSetting or switch a screen object on or off, while the widgets and dialogues those
 * components need are handed to them through their fields. Callbacks hold a Ref and test it before
 * use, so a click on something gone does nothing.
 */
#include "scenes/VtMainMenuScene.h"

#include "game/menus/LoadScene.h"
#include "game/menus/MainMenu2.h"
#include "game/settings/VT_GraphicSetting.h"
#include "scenes/AdPlacements.h"
#include "scenes/ButtonCalls.h"
#include "scenes/MenuStyle.h"
#include "scenes/RewardPanels.h"

#include <memory>

namespace scenes {

using engine::GameObject;
using engine::Rect;
using engine::Ref;
using engine::TextAlign;
namespace st = style;

namespace {

// Pointers passed between the build steps. They are null until the first step of buildVtMainMenu
// fills them, so no builder may run before it.
struct Parts {
    GameObject* controller = nullptr;
    game::MainMenu2* menu = nullptr;
    engine::Canvas* canvas = nullptr;
    GameObject* home = nullptr;
    GameObject* settings = nullptr;
    GameObject* exit = nullptr;
    GameObject* loading = nullptr;
    GameObject* dailyReward = nullptr;
    GameObject* hourlyReward = nullptr;
};

// Gives the Close and No buttons their action. The object is captured when the button is built, so
// it must already exist then; an empty reference turns the click into a no-op.
std::function<void()> hide(GameObject* object) {
    return [o = Ref<GameObject>(object)] {
        if (o) {
            o->setActive(false);
        }
    };
}

// Needs p.loading, p.settings and p.exit as well as the menu and home: the callbacks copy these
// pointers now, and one set later would not reach them.
void buildHome(engine::World& w, Parts& p) {
    game::MainMenu2* menu = p.menu;
    st::road(w, p.home, 560);
    st::button(
        w, p.home, "Back", {40, 28, 170, 64}, "< BACK", st::kSlate,
        [loading = Ref<GameObject>(p.loading), m = Ref<game::MainMenu2>(menu)] {
            // Leaves before the loading picture is shown, since without the menu there is no world
            // to ask for the load and the picture would stay up over the screen.
            if (!m) {
                return;
            }
            if (loading) {
                loading->setActive(true);
            }
            // Set before LoadingScene is requested, so the name is in place whenever that scene
            // starts.
            game::LoadScene::SceneName = "MainMenu";
            m->world().loadScene("LoadingScene");
        },
        26);
    // The shadow is the same text 6 pixels right and down of the title at (240, 120). It has to be
    // created first, because the later sibling draws over it.
    st::heading(w, p.home, "TitleShadow", {246, 126, 800, 110}, "STUNT GARAGE", 88, {0.0f, 0.0f, 0.0f, 0.6f},
                TextAlign::Center);
    st::heading(w, p.home, "Title", {240, 120, 800, 110}, "STUNT GARAGE", 88, st::kOrange, TextAlign::Center);
    st::body(w, p.home, "Tagline", {240, 226, 800, 40}, "Pick a car, pick a level, pull it off.", 28,
             st::kMuted, TextAlign::Center);

    // The pill's text goes to the menu component, which would otherwise have no hold on the label.
    engine::Text* coins = st::coinPill(w, p.home, {1010, 24, 246, 60});
    menu->totalCoins = coins;

    st::button(w, p.home, "Play", {440, 300, 400, 110}, "PLAY", st::kOrange,
               call(menu, &game::MainMenu2::PlayBtn), 60, st::kInk);
    // The button clicks already; the dialogue only needs showing.
    auto open = [](GameObject* dialogue) {
        return [d = Ref<GameObject>(dialogue)] {
            if (d) {
                d->setActive(true);
            }
        };
    };
    // Settings and Exit leave the home screen active underneath, so closing a dialogue needs to
    // hide just that dialogue.
    st::button(w, p.home, "Settings", {440, 432, 190, 74}, "SETTINGS", st::kBlue, open(p.settings), 26);
    st::button(w, p.home, "Exit", {650, 432, 190, 74}, "EXIT", st::kRed, open(p.exit), 26);

    // The bottom row stands clear of the ad banner's columns.
    const float bottomRow = st::kAdBannerTop - 90;
    st::button(w, p.home, "RateUs", {40, bottomRow, 190, 64}, "RATE US", st::kSlate,
               call(menu, &game::MainMenu2::Rate_Us), 24);
    st::button(w, p.home, "MoreGames", {250, bottomRow, 190, 64}, "MORE GAMES", st::kSlate,
               call(menu, &game::MainMenu2::moregames), 22);

    // Lines up with its neighbours: starting 112 above the row and 176 high, it ends 64 below
    // bottomRow, level with the 64-high buttons. Its right edge, 966 + 290 = 1256, matches the
    // coin pill's 1010 + 246.
    engine::Image* free = st::card(w, p.home, "FreeCoins", {966, bottomRow - 112, 290, 176});
    st::heading(w, free, "Heading", {0, 16, 290, 40}, "FREE COINS", 28, engine::kWhite, TextAlign::Center);
    // Reads the amount from the menu's constant, so changing the reward changes the label too.
    st::heading(w, free, "Amount", {0, 56, 290, 50}, std::to_string(game::MainMenu2::kVideoAdCoins), 44,
                engine::kWhite, TextAlign::Center);
    st::button(w, free, "VideoAd", {30, 108, 230, 54}, "WATCH AD", st::kGreen,
               call(menu, &game::MainMenu2::videoads), 26);
}

void buildSettings(engine::World& w, Parts& p) {
    GameObject* panel = p.settings;
    st::dimmer(w, panel, "Shade");
    engine::Image* c = st::card(w, panel, "Card", {190, 100, 900, 500});
    st::heading(w, c, "Heading", {50, 30, 600, 64}, "SETTINGS", 50);
    st::button(w, c, "Close", {814, 26, 60, 60}, "X", st::kSlate, hide(panel), 30);

    // Sits on the controller, which hide(panel) leaves active, and not on the panel that is
    // switched off.
    auto* settings = p.controller->addComponent<game::VT_GraphicSetting>();
    // Binds a one-argument method to a button. The pointer is typed by the base class
    // graphics_chnager but called on the VT_GraphicSetting object, so a virtual override would
    // still be reached. The inner callback copies the reference, because withArg itself is gone
    // once this function returns.
    auto withArg = [s = Ref<game::VT_GraphicSetting>(settings)](void (game::graphics_chnager::*fn)(int),
                                                                int arg) {
        return [s, fn, arg] {
            if (s) {
                (s.get()->*fn)(arg);
            }
        };
    };
    // The same binding for methods without an argument, whose pointers have a different type.
    auto op = [s = Ref<game::VT_GraphicSetting>(settings)](void (game::graphics_chnager::*fn)()) {
        return [s, fn] {
            if (s) {
                (s.get()->*fn)();
            }
        };
    };
    // The option columns start at 280, 480 and 680. At 180 wide they leave gaps of 20, and the
    // last ends at 860, where the 580-wide volume slider starting at x0 ends too.
    const float x0 = 280.0f;
    const float step = 200.0f;
    st::heading(w, c, "GraphicsLabel", {50, 130, 220, 64}, "GRAPHICS", 28);
    // Each option is both a button and a field of the settings component; the number passed to
    // updateGraphics must match the field, 0 for low, 1 for medium and 2 for high.
    settings->lowGraphic = st::option(w, c, "Low", {x0, 130, 180, 64}, "LOW",
                                      withArg(&game::graphics_chnager::updateGraphics, 0));
    settings->mediumGraphic = st::option(w, c, "Medium", {x0 + step, 130, 180, 64}, "MEDIUM",
                                         withArg(&game::graphics_chnager::updateGraphics, 1));
    settings->highGraphic = st::option(w, c, "High", {x0 + 2 * step, 130, 180, 64}, "HIGH",
                                       withArg(&game::graphics_chnager::updateGraphics, 2));
    st::heading(w, c, "SteeringLabel", {50, 250, 220, 64}, "STEERING", 28);
    settings->steering = st::option(w, c, "Wheel", {x0, 250, 180, 64}, "WHEEL",
                                    op(&game::graphics_chnager::stering_controller));
    settings->tilt = st::option(w, c, "Tilt", {x0 + step, 250, 180, 64}, "TILT",
                                op(&game::graphics_chnager::tilt_controller));
    settings->arrows = st::option(w, c, "Arrows", {x0 + 2 * step, 250, 180, 64}, "ARROWS",
                                  op(&game::graphics_chnager::arrow_controller));

    st::heading(w, c, "VolumeLabel", {50, 370, 220, 64}, "VOLUME", 28);
    engine::Slider* volume =
        engine::makeSlider(w, c, "Volume", {x0, 390, 580, 24}, 0.0f, 1.0f, 1.0f, st::kSlate, st::kOrange);
    // The listener below drops the value it is given, as updateSoundVolume takes none; the menu
    // has the slider itself through this field, so set it before any change can arrive.
    p.menu->soundVolume = volume;
    volume->onValueChanged.addListener([m = Ref<game::MainMenu2>(p.menu)](float) {
        if (m) {
            m->updateSoundVolume();
        }
    });
    st::body(w, c, "Note", {50, 440, 800, 40}, "Quality, steering and volume are kept for your next drive.",
             22);
    p.menu->SettingDialogue = panel;
}

void buildExit(engine::World& w, Parts& p) {
    st::dimmer(w, p.exit, "Shade");
    engine::Image* c = st::card(w, p.exit, "Card", {340, 210, 600, 300});
    st::heading(w, c, "Heading", {0, 40, 600, 64}, "Leave Tarmac?", 46, engine::kWhite, TextAlign::Center);
    st::body(w, c, "Body", {0, 110, 600, 40}, "Your cars and coins are saved.", 24, st::kMuted,
             TextAlign::Center);
    // Two 220-wide buttons on a 600-wide card: margins of 60 outside and 40 between them.
    st::button(w, c, "No", {60, 190, 220, 72}, "NO", st::kSlate, hide(p.exit), 32);
    st::button(w, c, "Yes", {320, 190, 220, 72}, "YES", st::kRed, call(p.menu, &game::MainMenu2::Exit), 32);
    p.menu->ExitDialogue = p.exit;
}

void buildLoading(engine::World& w, Parts& p) {
    // Takes the night colour apart to give it an alpha of 0.94, so the menu behind is almost, but
    // not quite, covered.
    engine::makePanel(w, p.loading, "Backdrop", engine::Canvas::referenceRect(),
                      {st::kNight.x, st::kNight.y, st::kNight.z, 0.94f});
    st::heading(w, p.loading, "Text", {0, 320, 1280, 80}, "LOADING...", 56, engine::kWhite,
                TextAlign::Center);
    // The same object the Back button shows, so both ways of leaving use one loading picture.
    p.menu->LoadingScreen = p.loading;
}

} // namespace

void buildVtMainMenu(engine::SceneBuild& build) {
    engine::World& w = build.world();
    // Every step's callback holds a copy of this shared pointer, so Parts lives as long as the
    // steps do, even past the end of this function. The world is captured by reference and must
    // outlive them.
    auto p = std::make_shared<Parts>();
    st::menuCamera(w);

    // This scene's network B placements, for the ad manager's interstitials and the video ad.
    buildNetworkB(w);

    build.step([&w, p] {
        p->controller = w.createObject("MenuController");
        p->menu = p->controller->addComponent<game::MainMenu2>();
        p->canvas = engine::makeCanvas(w, "VtMenuCanvas", 0);
        // Later siblings draw on top: the dialogues over the menu, the loading picture over all.
        p->home = engine::makeUiObject(w, p->canvas, "MainMenu");
        p->settings = engine::makeUiObject(w, p->canvas, "Settings");
        p->exit = engine::makeUiObject(w, p->canvas, "Exit");
        p->dailyReward = engine::makeUiObject(w, p->canvas, "DailyReward");
        p->hourlyReward = engine::makeUiObject(w, p->canvas, "HourlyReward");
        p->loading = engine::makeUiObject(w, p->canvas, "Loading");
    });
    build.step([&w, p] { buildHome(w, *p); });
    // These screens hook themselves into p->menu and p->controller, and the reward buttons go on
    // p->home, so this step relies on the first one.
    build.step([&w, p] {
        buildSettings(w, *p);
        buildExit(w, *p);
        buildLoading(w, *p);
        // The daily and hourly rewards, opened from under the coins.
        const RewardPanels rewards = buildRewardPanels(w, p->dailyReward, p->hourlyReward);
        // Takes the panels just built, so it cannot move above them. The buttons continue the coin
        // pill's column: the pill ends at y 84, and they fill 100 to 160 and 172 to 232.
        rewardButtons(w, p->home, {1010, 100, 246, 60}, {1010, 172, 246, 60}, rewards);
        // Last on the canvas: a payment's note draws over the reward screens that pay.
        st::cashToast(w, p->canvas, {760, 28, 236, 52});
    });
}

} // namespace scenes
