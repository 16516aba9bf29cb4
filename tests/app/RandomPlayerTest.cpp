// The random player on small fixture screens in the real program's host: it presses only what a
// finger could press, and it reports a stuck screen, an error line and a car lost while its run
// goes on, while a screen that is only waiting is left to wait.
#include "app/RandomPlayer.h"
#include "app/GameHost.h"
#include "app/ScriptDriveCommand.h"
#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarPrefab.h"
#include "game/levelplay/Gamplay.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace app {
namespace {

using engine::World;

/// Runs a walk from a fixture screen built in place of the game's scenes.
class Walk {
public:
    Walk(std::function<void(World&)> screen, int64_t steps) {
        Options o;
        o.headless = true;
        o.dataDir = m_dir.path();
        o.seed = 7;
        // No game scene is loaded at the launch: the fixture is the only screen.
        o.scene = "no scene of that name";
        m_host = std::make_unique<GameHost>(o, true);
        m_driver = std::make_unique<ScriptDriver>(*m_host);
        addDriveCommand(*m_driver, *m_host);
        RandomPlayerOptions walk;
        walk.seed = 7;
        walk.steps = steps;
        m_player = std::make_unique<RandomPlayer>(*m_driver, walk);
        m_host->launch();
        m_host->world().setBuildList({{"Fixture", [screen](engine::SceneBuild& b) { screen(b.world()); }}});
        m_host->world().loadScene("Fixture");
        m_host->frame();
    }
    ~Walk() {
        m_player.reset();
        m_driver.reset();
        m_host->shutdown();
        m_host.reset();
    }
    int run() { return m_player->run(); }
    const std::string& fault() const { return m_player->fault(); }

private:
    testing_support::TempFolder m_dir{"walk-test"};
    std::unique_ptr<GameHost> m_host;
    std::unique_ptr<ScriptDriver> m_driver;
    std::unique_ptr<RandomPlayer> m_player;
};

constexpr engine::Vec4 kGrey{0.3f, 0.3f, 0.3f, 1.0f};

/// Runs `action` once after `seconds` of game time (and, when `frozen`, stops time at its start).
class Later : public engine::Component {
public:
    float seconds = 1.0f;
    bool frozen = false;
    std::function<void()> action;
    void start() override {
        if (frozen) {
            world().setTimeScale(0.0f);
        }
        invoke("later", seconds, [this] { action(); });
    }
};

/// Writes an error line on its 60th frame.
class Complainer : public engine::Component {
public:
    int frames = 0;
    void update() override {
        if (++frames == 60) {
            engine::log().error("fixture: something went wrong on purpose");
        }
    }
};

TEST(RandomPlayerTest, PressesOnlyShownInteractableUncoveredControls) {
    struct Presses {
        int open = 0;
        int covered = 0;
        int locked = 0;
        int hidden = 0;
        int offscreen = 0;
    } n;
    Walk walk(
        [&n](World& w) {
            engine::Canvas* c = engine::makeCanvas(w, "Screen");
            engine::makeButton(w, c, "Open", {100, 100, 200, 80}, "OPEN", kGrey)->onClick.addListener([&n] {
                ++n.open;
            });
            engine::makeButton(w, c, "Covered", {400, 100, 200, 80}, "COVERED", kGrey)
                ->onClick.addListener([&n] { ++n.covered; });
            // A later sibling is drawn on top: it takes the pointer over the covered button.
            engine::makePanel(w, c, "Cover", {380, 80, 240, 120}, kGrey);
            engine::Button* locked = engine::makeButton(w, c, "Locked", {700, 100, 200, 80}, "LOCKED", kGrey);
            locked->interactable = false;
            locked->onClick.addListener([&n] { ++n.locked; });
            engine::Button* hidden = engine::makeButton(w, c, "Hidden", {100, 300, 200, 80}, "HIDDEN", kGrey);
            hidden->onClick.addListener([&n] { ++n.hidden; });
            hidden->gameObject().setActive(false);
            engine::makeButton(w, c, "Offscreen", {1400, 300, 200, 80}, "OFF", kGrey)
                ->onClick.addListener([&n] { ++n.offscreen; });
        },
        150);
    EXPECT_EQ(walk.run(), 0) << walk.fault();
    EXPECT_GT(n.open, 10);
    EXPECT_EQ(n.covered, 0);
    EXPECT_EQ(n.locked, 0);
    EXPECT_EQ(n.hidden, 0);
    EXPECT_EQ(n.offscreen, 0);
}

TEST(RandomPlayerTest, ReportsAScreenWithNothingToDo) {
    // A label and a button that can never act: nothing to press, nothing pending.
    Walk walk(
        [](World& w) {
            engine::Canvas* c = engine::makeCanvas(w, "Screen");
            engine::makeText(w, c, "Message", {0, 300, 1280, 80}, "Nothing to see here");
            engine::makeButton(w, c, "Dead", {540, 500, 200, 80}, "DEAD", kGrey)->interactable = false;
        },
        400);
    EXPECT_EQ(walk.run(), 1);
    EXPECT_NE(walk.fault().find("a stuck screen"), std::string::npos) << walk.fault();
    EXPECT_NE(walk.fault().find("Screen/Message"), std::string::npos) << walk.fault();
}

TEST(RandomPlayerTest, LeavesAWaitingScreenToWaitButNotAFrozenOne) {
    struct Case {
        bool frozen;
        bool stuck;
    };
    for (const Case k : {Case{false, false}, Case{true, true}}) {
        int presses = 0;
        Walk walk(
            [&presses, k](World& w) {
                engine::Canvas* c = engine::makeCanvas(w, "Screen");
                engine::Button* go = engine::makeButton(w, c, "Go", {540, 300, 200, 80}, "GO", kGrey);
                go->onClick.addListener([&presses] { ++presses; });
                go->gameObject().setActive(false);
                // The button comes after 30 s, longer than a stuck screen is given; a frozen clock
                // never gets there.
                auto* later = w.createObject("Later")->addComponent<Later>();
                later->seconds = 30.0f;
                later->frozen = k.frozen;
                later->action = [go = engine::Ref<engine::Button>(go)] { go->gameObject().setActive(true); };
            },
            300);
        EXPECT_EQ(walk.run(), k.stuck ? 1 : 0) << walk.fault();
        EXPECT_EQ(walk.fault().find("a stuck screen") != std::string::npos, k.stuck) << walk.fault();
        EXPECT_EQ(presses > 0, !k.stuck);
    }
}

TEST(RandomPlayerTest, ReportsAnErrorLine) {
    Walk walk(
        [](World& w) {
            engine::Canvas* c = engine::makeCanvas(w, "Screen");
            engine::makeButton(w, c, "Open", {100, 100, 200, 80}, "OPEN", kGrey);
            w.createObject("Complainer")->addComponent<Complainer>();
        },
        300);
    EXPECT_EQ(walk.run(), 1);
    EXPECT_NE(walk.fault().find("fixture: something went wrong on purpose"), std::string::npos)
        << walk.fault();
}

TEST(RandomPlayerTest, ReportsACarLostBelowTheWorldWhileItsRunGoesOn) {
    // A failed run leaves its car falling on behind the failed card: that car is not lost.
    for (const bool failedCardUp : {false, true}) {
        SCOPED_TRACE(failedCardUp ? "failed card up" : "run going on");
        Walk walk(
            [failedCardUp](World& w) {
                engine::Canvas* c = engine::makeCanvas(w, "Screen");
                engine::makeButton(w, c, "Open", {100, 100, 200, 80}, "OPEN", kGrey);
                engine::GameObject* card = w.createObject("LevelFailed", &c->gameObject());
                card->setActive(failedCardUp);
                engine::GameObject* level = w.createObject("Level");
                level->setActive(false); // the controller's own frames play no part here
                level->addComponent<game::Gamplay>()->LevelFailDG = card;
                engine::GameObject* car = engine::buildCar(w, engine::CarSetup{});
                car->transform().setPosition({0.0f, -400.0f, 0.0f});
                engine::CarController::setCurrent(car->getComponent<engine::CarController>());
            },
            300);
        if (failedCardUp) {
            EXPECT_EQ(walk.run(), 0) << walk.fault();
        } else {
            EXPECT_EQ(walk.run(), 1);
            EXPECT_NE(walk.fault().find("lost below the world"), std::string::npos) << walk.fault();
        }
    }
}

} // namespace
} // namespace app
