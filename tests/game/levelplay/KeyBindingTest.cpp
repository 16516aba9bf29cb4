/*
 * Drives key bindings and a start countdown inside a TestWorld. The key binding cases wire real UI
 * buttons to a key, record what the buttons' listeners see, and compare that with the presses fed
 * in through the shared engine Input. A press or release is always followed by a step, so the
 * binding gets a frame to notice it. The countdown case uses no input: it advances time and reads
 * the label.
 */
#include "game/levelplay/KeyBinding.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiBuilder.h"
#include "game/levelplay/StartCountdown.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using testing_support::TestWorld;

TEST(KeyBinding, APressTapsTheFirstButtonThatCanAct) {
    TestWorld w;
    engine::Button* resume = nullptr;
    engine::Button* pause = nullptr;
    int resumed = 0;
    int paused = 0;
    w.build([&] {
        engine::Canvas* canvas = engine::makeCanvas(w.world(), "HUD");
        pause = engine::makeButton(w.world(), canvas, "Pause", {0, 0, 80, 80}, "II", engine::kWhite);
        resume = engine::makeButton(w.world(), canvas, "Resume", {0, 100, 80, 80}, ">", engine::kWhite);
        auto* binding = w.make("Keys")->addComponent<game::KeyBinding>();
        binding->key = "Escape";
        // List order is the point here: resume comes first but starts hidden, so the first tap has
        // to pass over it and reach pause. Once resume is shown, the next tap stops at it and
        // pause is not counted again.
        binding->buttons = {resume, pause};
    });
    pause->onClick.addListener([&] {
        ++paused;
        resume->gameObject().setActive(true);
    });
    resume->onClick.addListener([&] {
        ++resumed;
        resume->gameObject().setActive(false);
    });
    resume->gameObject().setActive(false);
    w.step();
    auto tap = [&] {
        engine::Input::current().pressKey("Escape");
        w.step();
        engine::Input::current().releaseKey("Escape");
        w.step();
    };
    tap();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 0); // the panel it opened is not closed by the same press
    tap();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
    // Resume hid itself during the second tap, so with pause not interactable neither listed
    // button can act, and the third tap must leave the count at 1.
    pause->interactable = false;
    tap();
    EXPECT_EQ(paused, 1);
}

TEST(KeyBinding, AHeldKeyHoldsTheButtonUntilReleasedOrDisabled) {
    TestWorld w;
    engine::Button* boost = nullptr;
    game::KeyBinding* binding = nullptr;
    std::vector<std::string> events;
    w.build([&] {
        engine::Canvas* canvas = engine::makeCanvas(w.world(), "HUD");
        boost = engine::makeButton(w.world(), canvas, "Boost", {0, 0, 80, 80}, "N", engine::kWhite);
        binding = w.make("Keys")->addComponent<game::KeyBinding>();
        binding->key = "Left Shift";
        binding->hold = true;
        binding->buttons = {boost};
    });
    boost->onPointerDown.addListener([&] { events.push_back("down"); });
    boost->onPointerUp.addListener([&] { events.push_back("up"); });
    w.step();
    engine::Input::current().pressKey("Left Shift");
    // The key stays down over these steps, yet a single "down" is expected, not one per frame.
    w.step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
    engine::Input::current().releaseKey("Left Shift");
    w.step();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    engine::Input::current().pressKey("Left Shift");
    w.step();
    // The key is still held and no step follows, so the closing "up" has to be sent during this
    // call; otherwise the button would stay pressed with nothing left to release it.
    binding->setEnabled(false);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "down", "up"}));
}

TEST(StartCountdown, CountsWholeSecondsThenSaysGo) {
    TestWorld w;
    engine::Text* text = nullptr;
    GameObject* display = nullptr;
    w.build([&] {
        display = w.make("StuntTimer");
        text = display->addComponent<engine::Text>();
        auto* countdown = display->addComponent<game::StartCountdown>();
        countdown->seconds = 3.0f;
        countdown->label = text;
    });
    EXPECT_EQ(text->text, "3");
    // The label rounds the remaining time up: 0.5 s in, 2.5 s are left and it reads 3; at 1.5 s,
    // 1.5 s are left and it reads 2; at 3.1 s the time has run out and it reads GO!.
    w.advance(0.5f);
    EXPECT_EQ(text->text, "3");
    w.advance(1.0f);
    EXPECT_EQ(text->text, "2");
    w.advance(1.6f);
    EXPECT_EQ(text->text, "GO!");
    // Hiding and showing the display starts the count afresh, and the label must read 3 at once,
    // without a step.
    display->setActive(false);
    display->setActive(true);
    EXPECT_EQ(text->text, "3");
}

TEST(KeyBinding, AKeyPassesOverAButtonThatAPanelCovers) {
    TestWorld w;
    engine::Button* under = nullptr;
    GameObject* shade = nullptr;
    int pressed = 0;
    w.build([&] {
        engine::Canvas* panels = engine::makeCanvas(w.world(), "Panels", 20);
        under = engine::makeButton(w.world(), panels, "Continue", {800, 300, 300, 76}, "CONTINUE",
                                   engine::kWhite);
        // A panel drawn above it, its full-screen shade stopping pointers.
        engine::Canvas* top = engine::makeCanvas(w.world(), "Pause", 21);
        shade = &engine::makePanel(w.world(), top, "Shade", engine::Canvas::referenceRect(), {0, 0, 0, 0.5f})
                     ->gameObject();
        auto* binding = w.make("Keys")->addComponent<game::KeyBinding>();
        binding->key = "Return";
        binding->buttons = {under};
    });
    under->onClick.addListener([&] { ++pressed; });
    w.step();
    auto tap = [&] {
        engine::Input::current().pressKey("Return");
        w.step();
        engine::Input::current().releaseKey("Return");
        w.step();
    };
    tap();
    EXPECT_EQ(pressed, 0);
    // The button was active and interactable during the first tap too, so removing the shade is
    // the only change that can explain the second result.
    shade->setActive(false);
    tap();
    EXPECT_EQ(pressed, 1);
}
