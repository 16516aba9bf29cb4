// Buttons from code: forced presses, click() and the state colours.
#include "engine/ui/Button.h"

#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using ui_test::EventLog;
using ui_test::Lines;
using ui_test::UiFixture;

class ButtonTest : public UiFixture {
protected:
    ButtonTest()
        : button(
              makeButton(world(), makeCanvas(world(), "Canvas"), "Throttle", {0, 0, 100, 100}, "", kWhite)) {
        log.listen(*button, "throttle");
    }
    Button* button;
    EventLog log;
};

TEST_F(ButtonTest, ForcedPressHoldsTheButtonWithoutEventsWhateverThePointersDo) {
    button->setForcedPressed(true);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(log.lines.empty());

    // A finger tapping it meanwhile still taps, and lifting it does not end the forced press.
    tap({50, 50});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(log.lines, (Lines{"throttle down", "throttle up", "throttle click"}));

    // Held even while it cannot be touched: the boost keeps the throttle down on a hidden pedal.
    button->interactable = false;
    EXPECT_TRUE(button->isPressed());
    button->gameObject().setActive(false);
    EXPECT_TRUE(button->isPressed());

    button->setForcedPressed(false);
    EXPECT_FALSE(button->isPressed());
    button->gameObject().setActive(true);
    button->interactable = true;
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(log.lines.size(), 3u); // forcing fired nothing

    // Forced and held by a finger: letting go of one leaves it pressed by the other.
    ui.pointerDown(1, {50, 50});
    button->setForcedPressed(true);
    ui.pointerUp(1, {50, 50});
    EXPECT_TRUE(button->isPressed());
    button->setForcedPressed(false);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, ClickFromCodeRunsOnlyWhenTheButtonCanAct) {
    struct Case {
        const char* what;
        bool interactable, enabled, shown;
        bool clicks;
    };
    for (const Case& c : {Case{"ready", true, true, true, true},
                          {"not interactable", false, true, true, false},
                          {"disabled", true, false, true, false},
                          {"hidden", true, true, false, false}}) {
        log.clear();
        button->interactable = c.interactable;
        button->setEnabled(c.enabled);
        button->gameObject().setActive(c.shown);
        button->click();
        EXPECT_EQ(log.lines, c.clicks ? Lines{"throttle click"} : Lines{}) << c.what;
    }
    // The scripted driver reaches it by name.
    button->interactable = true;
    button->setEnabled(true);
    button->gameObject().setActive(true);
    log.clear();
    const OperationInfo* op = Button::staticType().findOperation("click");
    ASSERT_NE(op, nullptr);
    std::string error;
    EXPECT_TRUE(op->call(*button, "", error));
    EXPECT_EQ(log.lines, (Lines{"throttle click"}));
    EXPECT_NE(Button::staticType().findField("interactable"), nullptr);
}

TEST_F(ButtonTest, StateColourFollowsPressAndInteractable) {
    button->normalColor = {1, 0, 0, 1};
    button->pressedColor = {0, 1, 0, 1};
    button->disabledColor = {0, 0, 1, 1};
    EXPECT_EQ(button->currentColor(), button->normalColor);
    ui.pointerDown(1, {50, 50});
    EXPECT_EQ(button->currentColor(), button->pressedColor);
    ui.pointerUp(1, {50, 50});
    button->setForcedPressed(true);
    EXPECT_EQ(button->currentColor(), button->pressedColor);
    button->interactable = false;
    EXPECT_EQ(button->currentColor(), button->disabledColor);
}

} // namespace
} // namespace engine
