// The pointer router: what a point hits, draw order, and how pointers press, click and release.
#include "engine/ui/UiSystem.h"

#include "engine/platform/Input.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using ui_test::EventLog;
using ui_test::Lines;
using ui_test::UiFixture;

std::vector<std::string> names(const std::vector<Widget*>& widgets) {
    std::vector<std::string> out;
    for (Widget* w : widgets) {
        out.push_back(w->name());
    }
    return out;
}

std::string nameOf(const Widget* w) {
    return w ? w->name() : "(none)";
}

class UiSystemTest : public UiFixture {};

// Layers stacked over one point: a high-order canvas made first, then a low-order one with a back
// panel, a front panel and the front panel's child.
class HitTest : public UiSystemTest {
protected:
    HitTest() {
        high = makeCanvas(world(), "High", 10);
        highPanel = makePanel(world(), high, "HighPanel", {0, 0, 100, 100}, kWhite);
        low = makeCanvas(world(), "Low", 0);
        makePanel(world(), low, "Back", {0, 0, 200, 200}, kWhite);
        front = makePanel(world(), low, "Front", {0, 0, 100, 100}, kWhite);
        frontChild = makePanel(world(), front, "FrontChild", {0, 0, 100, 100}, kWhite);
        // Outside every canvas: never drawn, never hit.
        makeWidget<Widget>(world(), tw.make("NoCanvas"), "Loose", {0, 0, 1280, 720});
    }
    std::string hit() const { return nameOf(ui.hitTest(kPoint)); }

    static constexpr Vec2 kPoint{50, 50};
    Canvas* high = nullptr;
    Canvas* low = nullptr;
    Image* highPanel = nullptr;
    Image* front = nullptr;
    Image* frontChild = nullptr;
};

TEST_F(HitTest, DrawOrderIsCanvasSortOrderThenHierarchyDepthFirst) {
    EXPECT_EQ(names(ui.drawList()), (Lines{"Back", "Front", "FrontChild", "HighPanel"}));
    // Equal orders keep hierarchy order: "High" was made first, so it now draws first.
    high->sortOrder = 0;
    EXPECT_EQ(names(ui.drawList()), (Lines{"HighPanel", "Back", "Front", "FrontChild"}));
    EXPECT_EQ(hit(), "FrontChild");
}

TEST_F(HitTest, TopmostShownEnabledRaycastTargetWins) {
    EXPECT_EQ(hit(), "HighPanel"); // the higher canvas, though made first
    highPanel->raycastTarget = false;
    EXPECT_EQ(hit(), "FrontChild"); // a child is on top of its parent
    frontChild->setEnabled(false);
    EXPECT_EQ(hit(), "Front");
    frontChild->setEnabled(true);
    front->gameObject().setActive(false); // hides the child too
    EXPECT_EQ(hit(), "Back");
    EXPECT_EQ(names(ui.drawList()), (Lines{"Back", "HighPanel"}));
    EXPECT_EQ(nameOf(ui.hitTest({150, 150})), "Back");
    EXPECT_EQ(nameOf(ui.hitTest({250, 50})), "(none)");

    low->setEnabled(false);
    EXPECT_EQ(hit(), "(none)");
    highPanel->raycastTarget = true;
    EXPECT_EQ(hit(), "HighPanel");
    high->gameObject().setActive(false);
    EXPECT_EQ(hit(), "(none)");
    EXPECT_TRUE(ui.drawList().empty());
}

TEST_F(HitTest, NestedCanvasDrawsByItsOwnSortOrder) {
    // A canvas inside the low canvas's front panel, ordered above the high canvas.
    Canvas* popup = tw.make("Popup", &front->gameObject())->addComponent<Canvas>();
    popup->sortOrder = 20;
    makePanel(world(), popup, "PopupPanel", {0, 0, 60, 60}, kWhite);
    EXPECT_EQ(names(ui.drawList()), (Lines{"Back", "Front", "FrontChild", "HighPanel", "PopupPanel"}));
    EXPECT_EQ(hit(), "PopupPanel");
}

TEST_F(UiSystemTest, CanvasesComeAndGoWithTheirObjects) {
    auto canvasNames = [this] {
        std::vector<std::string> out;
        for (Canvas* c : ui.canvases()) {
            out.push_back(c->name());
        }
        return out;
    };
    Canvas* a = makeCanvas(world(), "A", 1);
    GameObject* hidden = tw.make("B");
    hidden->setActive(false);
    hidden->addComponent<Canvas>();
    Canvas* c = nullptr;
    tw.build([&] {
        c = makeCanvas(world(), "C", 0);
        EXPECT_EQ(ui.canvases().size(), 1u); // not enabled until the scope closes
    });
    EXPECT_EQ(canvasNames(), (Lines{"C", "A"}));
    hidden->setActive(true);
    EXPECT_EQ(canvasNames(), (Lines{"B", "C", "A"}));

    world().destroy(&c->gameObject());
    EXPECT_EQ(canvasNames(), (Lines{"B", "A"})); // leaving at the end of the frame: no longer drawn
    tw.step();
    EXPECT_EQ(canvasNames(), (Lines{"B", "A"}));

    // A canvas of another world is not this world's.
    {
        World other;
        other.createObject("Elsewhere")->addComponent<Canvas>();
        EXPECT_EQ(canvasNames(), (Lines{"B", "A"}));
    }
    EXPECT_EQ(Canvas::enabledCanvases().size(), 2u);
    a->setEnabled(false);
    EXPECT_EQ(canvasNames(), (Lines{"B"}));
}

TEST_F(UiSystemTest, ClickOnlyWhenReleasedOverTheSameButton) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* a = makeButton(world(), canvas, "A", {0, 0, 100, 100}, "A", kWhite);
    Button* b = makeButton(world(), canvas, "B", {200, 0, 100, 100}, "B", kWhite);
    EventLog log;
    log.listen(*a, "A");
    log.listen(*b, "B");
    const Vec2 onA{50, 50}, onB{250, 50}, empty{500, 500};

    struct Case {
        const char* what;
        Vec2 down, up;
        Lines want;
    };
    const Case cases[] = {
        {"tap", onA, onA, {"A down", "A up", "A click"}},
        {"slide onto another button", onA, onB, {"A down", "A up"}},
        {"slide off to empty canvas", onA, empty, {"A down", "A up"}},
        {"down on empty, up on a button", empty, onA, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        ui.pointerDown(1, c.down);
        ui.pointerUp(1, c.up);
        EXPECT_EQ(log.lines, c.want) << c.what;
        EXPECT_FALSE(a->isPressed()) << c.what;
    }

    // Sliding off and back on before lifting is still a tap; the button stays held meanwhile.
    log.clear();
    ui.pointerDown(1, onA);
    ui.pointerMove(1, empty);
    EXPECT_TRUE(a->isPressed());
    ui.pointerMove(1, onA);
    ui.pointerUp(1, onA);
    EXPECT_EQ(log.lines, (Lines{"A down", "A up", "A click"}));

    // A listener of onPointerUp that disables the button cancels the tap.
    log.clear();
    a->onPointerUp.addListener([a] { a->interactable = false; });
    tap(onA);
    EXPECT_EQ(log.lines, (Lines{"A down", "A up"}));
}

TEST_F(UiSystemTest, LabelHitsActOnTheButtonBeneath) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* button = makeButton(world(), canvas, "Play", {0, 0, 200, 80}, "PLAY", kWhite);
    Text* label = labelOf(button);
    label->raycastTarget = true; // the label is now what a pointer hits
    EXPECT_EQ(ui.hitTest({100, 40}), label);
    EXPECT_EQ(ui.controlAt({100, 40}), button);
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    tap({100, 40});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, NonInteractableButtonBlocksButDoesNotAct) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* under = makeButton(world(), canvas, "Under", {0, 0, 100, 100}, "", kWhite);
    Button* over = makeButton(world(), canvas, "Over", {0, 0, 100, 100}, "", kWhite);
    EventLog log;
    log.listen(*under, "under");
    log.listen(*over, "over");

    over->interactable = false;
    ui.pointerDown(1, {50, 50});
    EXPECT_FALSE(over->isPressed());
    EXPECT_FALSE(under->isPressed());
    EXPECT_FALSE(ui.isHolding(1));
    ui.pointerUp(1, {50, 50});
    EXPECT_TRUE(log.lines.empty());

    // A disabled Button component no longer catches pointers, but its Image still blocks them.
    over->interactable = true;
    over->setEnabled(false);
    tap({50, 50});
    EXPECT_TRUE(log.lines.empty());

    // Without anything on top, the lower button works.
    over->gameObject().setActive(false);
    tap({50, 50});
    EXPECT_EQ(log.lines, (Lines{"under down", "under up", "under click"}));
}

TEST_F(UiSystemTest, TwoPointersHoldTwoButtonsIndependently) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* throttle = makeButton(world(), canvas, "Throttle", {1100, 500, 150, 200}, "", kWhite);
    Button* left = makeButton(world(), canvas, "Left", {30, 550, 120, 120}, "", kWhite);
    EventLog log;
    log.listen(*throttle, "throttle");
    log.listen(*left, "left");

    ui.pointerDown(3, {1170, 600});
    ui.pointerDown(7, {90, 600});
    EXPECT_TRUE(throttle->isPressed());
    EXPECT_TRUE(left->isPressed());
    EXPECT_EQ(ui.heldBy(3), throttle);
    EXPECT_EQ(ui.heldBy(7), left);

    ui.pointerMove(7, {95, 610}); // steering thumb wobbles: nothing changes
    ui.pointerUp(3, {1170, 600});
    EXPECT_FALSE(throttle->isPressed());
    EXPECT_TRUE(left->isPressed());
    ui.pointerUp(7, {400, 300}); // slid off before lifting
    EXPECT_FALSE(left->isPressed());
    EXPECT_EQ(log.lines, (Lines{"throttle down", "left down", "throttle up", "throttle click", "left up"}));

    // Two fingers on one button: it is held until the last lifts; down and up fire once each,
    // and each finger lifted over it is a tap.
    log.clear();
    ui.pointerDown(1, {1170, 600});
    ui.pointerDown(2, {1200, 650});
    EXPECT_EQ(throttle->pointersDown(), 2);
    ui.pointerUp(1, {1170, 600});
    EXPECT_TRUE(throttle->isPressed());
    ui.pointerUp(2, {1200, 650});
    EXPECT_FALSE(throttle->isPressed());
    EXPECT_EQ(log.lines, (Lines{"throttle down", "throttle click", "throttle up", "throttle click"}));
}

// The driving screen's thumbs: a pedal lets go of a finger sliding off it and ignores one sliding
// onto it; a steering button lets go too but takes a free finger sliding onto it; a menu button keeps
// its finger wherever it goes.
TEST_F(UiSystemTest, SlidingOffAndOntoControlsFollowsTheirSlideRules) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* gas = makeButton(world(), canvas, "Gas", {1100, 480, 140, 190}, "", kWhite);
    Button* left = makeButton(world(), canvas, "Left", {40, 520, 150, 150}, "", kWhite);
    Button* right = makeButton(world(), canvas, "Right", {210, 520, 150, 150}, "", kWhite);
    Button* menu = makeButton(world(), canvas, "Menu", {500, 20, 200, 80}, "", kWhite);
    // A panel over the top of the right button: a finger there is over the panel, not the button.
    makePanel(world(), canvas, "Cover", {210, 520, 150, 40}, kWhite);
    for (Button* b : {gas, left, right}) {
        b->releaseOnSlideOff = true;
    }
    left->pressOnSlideOn = true;
    right->pressOnSlideOn = true;
    EventLog log;
    log.listen(*gas, "gas");
    log.listen(*left, "left");
    log.listen(*right, "right");
    log.listen(*menu, "menu");
    const Vec2 onGas{1170, 575}, onLeft{115, 595}, onRight{285, 620}, onCover{285, 530}, onMenu{600, 60},
        empty{700, 400};

    struct Case {
        const char* what;
        std::vector<Vec2> path; ///< down at the first point, moved through the rest, lifted at the last
        Lines want;
        const Button* heldAtEnd; ///< what the finger holds just before it lifts
    };
    const Case cases[] = {
        {"a finger slid off the gas lets go, no tap", {onGas, empty}, {"gas down", "gas up"}, nullptr},
        {"slid off and back on, the gas stays up", {onGas, empty, onGas}, {"gas down", "gas up"}, nullptr},
        {"a finger sliding onto the gas does not press it", {empty, onGas}, {}, nullptr},
        {"a thumb rocks from left to right in one move",
         {onLeft, onRight},
         {"left down", "left up", "right down", "right up", "right click"},
         right},
        {"a free finger slides onto a steering button",
         {empty, onLeft, empty},
         {"left down", "left up"},
         nullptr},
        {"off the gas onto the left",
         {onGas, onLeft},
         {"gas down", "gas up", "left down", "left up", "left click"},
         left},
        {"onto what covers a steering button: not taken", {empty, onCover}, {}, nullptr},
        {"a menu button keeps a finger that wanders, even over a steering button",
         {onMenu, onLeft, empty},
         {"menu down", "menu up"},
         menu},
    };
    for (const Case& c : cases) {
        log.clear();
        ui.pointerDown(1, c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) {
            ui.pointerMove(1, c.path[i]);
        }
        EXPECT_EQ(ui.heldBy(1), c.heldAtEnd) << c.what;
        ui.pointerUp(1, c.path.back());
        EXPECT_EQ(log.lines, c.want) << c.what;
        for (const Button* b : {gas, left, right, menu}) {
            EXPECT_FALSE(b->isPressed()) << c.what << ": " << b->name();
        }
        EXPECT_FALSE(ui.isHolding(1)) << c.what;
    }

    // Fingers slide on their own: a thumb on the gas stays while another rocks the steering.
    log.clear();
    ui.pointerDown(1, onGas);
    ui.pointerDown(2, onLeft);
    ui.pointerMove(2, onRight);
    ui.pointerMove(1, onGas + Vec2(20, -30)); // still on the pedal
    EXPECT_TRUE(gas->isPressed());
    EXPECT_TRUE(right->isPressed());
    EXPECT_FALSE(left->isPressed());
    ui.pointerUp(2, empty);
    ui.pointerUp(1, onGas);
    EXPECT_EQ(log.lines,
              (Lines{"gas down", "left down", "left up", "right down", "right up", "gas up", "gas click"}));

    // A steering button that cannot act is not taken by a sliding finger.
    log.clear();
    left->interactable = false;
    ui.pointerDown(1, empty);
    ui.pointerMove(1, onLeft);
    EXPECT_FALSE(ui.isHolding(1));
    left->interactable = true;
    ui.pointerUp(1, onLeft);
    EXPECT_TRUE(log.lines.empty());

    // A finger whose button the game took away (hidden under it) presses nothing more until it lifts.
    ui.pointerDown(1, onGas);
    gas->gameObject().setActive(false);
    tw.step();
    ui.pointerMove(1, onLeft);
    EXPECT_FALSE(left->isPressed());
    ui.pointerUp(1, onLeft);
    EXPECT_EQ(log.lines, (Lines{"gas down", "gas up"}));
}

TEST_F(UiSystemTest, HiddenOrDisabledHeldButtonIsReleasedOnce) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* button = makeButton(world(), canvas, "Brake", {0, 0, 100, 100}, "", kWhite);
    EventLog log;
    log.listen(*button, "brake");

    struct Case {
        const char* what;
        std::function<void()> takeAway, giveBack;
    };
    const Case cases[] = {
        {"hidden", [&] { button->gameObject().setActive(false); },
         [&] { button->gameObject().setActive(true); }},
        {"parent hidden", [&] { canvas->gameObject().setActive(false); },
         [&] { canvas->gameObject().setActive(true); }},
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
        {"component disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        log.clear();
        ui.pointerDown(1, {50, 50});
        ASSERT_TRUE(button->isPressed()) << c.what;
        c.takeAway();
        EXPECT_FALSE(button->isPressed()) << c.what; // at once, not only after the next frame
        tw.step();
        EXPECT_EQ(log.lines, (Lines{"brake down", "brake up"})) << c.what;
        EXPECT_FALSE(ui.isHolding(1)) << c.what;
        c.giveBack();
        EXPECT_FALSE(button->isPressed()) << c.what; // the finger never pressed it again
        ui.pointerUp(1, {50, 50});
        tw.step();
        EXPECT_EQ(log.lines, (Lines{"brake down", "brake up"})) << c.what;
    }
}

TEST_F(UiSystemTest, DestroyedHeldButtonIsForgotten) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* button = makeButton(world(), canvas, "Gone", {0, 0, 100, 100}, "", kWhite);
    int ups = 0;
    button->onPointerUp.addListener([&] { ++ups; });
    ui.pointerDown(1, {50, 50});
    world().destroy(&button->gameObject());
    tw.step(); // freed at the end of this frame
    EXPECT_EQ(ui.heldBy(1), nullptr);
    ui.pointerMove(1, {60, 60});
    ui.pointerUp(1, {60, 60});
    EXPECT_EQ(ups, 0);
}

TEST_F(UiSystemTest, PointerDownAgainWithoutLiftCancelsTheFirstHold) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* a = makeButton(world(), canvas, "A", {0, 0, 100, 100}, "", kWhite);
    Button* b = makeButton(world(), canvas, "B", {200, 0, 100, 100}, "", kWhite);
    EventLog log;
    log.listen(*a, "A");
    log.listen(*b, "B");
    ui.pointerDown(1, {50, 50});
    ui.pointerDown(1, {250, 50}); // the lift over A was lost
    EXPECT_FALSE(a->isPressed());
    EXPECT_TRUE(b->isPressed());
    ui.pointerUp(1, {250, 50});
    EXPECT_EQ(log.lines, (Lines{"A down", "A up", "B down", "B up", "B click"}));

    log.clear();
    ui.pointerDown(2, {50, 50});
    ui.cancelAll();
    EXPECT_EQ(log.lines, (Lines{"A down", "A up"}));
}

TEST_F(UiSystemTest, TouchesAndMouseFromInputDriveTheInterface) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* button = makeButton(world(), canvas, "Go", {0, 0, 100, 100}, "", kWhite);
    EventLog log;
    log.listen(*button, "go");
    Input& input = Input::current();

    input.touchDown(4, {50, 50});
    tw.step();
    EXPECT_TRUE(button->isPressed());
    input.touchUp(4, {50, 50});
    tw.step();
    EXPECT_EQ(log.lines, (Lines{"go down", "go up", "go click"}));

    // A click whose down and up land between the same two frames is seen whole, over two frames.
    log.clear();
    input.mouseButtonDown({20, 20});
    input.mouseButtonUp({20, 20});
    tw.step();
    EXPECT_EQ(log.lines, (Lines{"go down"}));
    tw.step();
    EXPECT_EQ(log.lines, (Lines{"go down", "go up", "go click"}));

    // A canceled touch releases without a tap.
    log.clear();
    input.touchDown(5, {50, 50});
    tw.step();
    input.releaseAll();
    tw.step();
    EXPECT_EQ(log.lines, (Lines{"go down", "go up"}));

    // The interface still answers while the world is paused under an overlay.
    log.clear();
    world().setPaused(true);
    input.touchDown(6, {50, 50});
    tw.step();
    input.touchUp(6, {50, 50});
    tw.step();
    EXPECT_EQ(log.lines, (Lines{"go down", "go up", "go click"}));
}

} // namespace
} // namespace engine
