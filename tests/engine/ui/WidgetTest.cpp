// Widget rectangles through parent widgets, anchors and pivots, and the canvas-to-screen mapping.
#include "engine/ui/Widget.h"

#include "tests/engine/ui/UiTestSupport.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

using ui_test::expectRect;
using ui_test::UiFixture;

// Checks where widgets land on the canvas, how the canvas maps to the screen, and which tint a
// widget reports. The tests build small trees in the fixture's world, change fields directly and
// read the result without stepping the world, so rects and tints have to follow the current field
// values. The screen size is shared static state: tests may set it freely because the fixture puts
// the reference size back after each one.
class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, RectIsMeasuredFromTheParentWidgetsAnchorThroughPlainObjects) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Image* panel = makePanel(world(), canvas, "Panel", {100, 50, 400, 300}, kWhite);
    // An object with no widget between the panel and the child: the child still measures from the panel.
    GameObject* group = tw.make("Group", &panel->gameObject());
    Widget* child = tw.make("Child", group)->addComponent<Widget>();

    struct Case {
        Vec2 anchor, pivot, position, size;
        Rect want;
    };
    // On each axis the expected edge is parent edge + anchor * parent size + position - pivot *
    // own size. For the centred case, x = 100 + 0.5 * 400 + 0 - 0.5 * 100 = 250 and y = 50 + 0.5 *
    // 300 + 0 - 0.5 * 60 = 170.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {10, 20}, {50, 40}, {110, 70, 50, 40}},              // top-left, y down
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60}, {250, 170, 100, 60}}, // centred
        {{1, 1}, {1, 1}, {-10, -10}, {40, 40}, {450, 300, 40, 40}},           // bottom-right corner, inset
        {{1, 0}, {0, 1}, {5, 0}, {20, 30}, {505, 20, 20, 30}},                // outside the top-right corner
        {{0.25f, 0.75f}, {0.5f, 0}, {0, -10}, {80, 10}, {160, 265, 80, 10}},  // fractions on both axes
    };
    for (const Case& c : cases) {
        child->anchor = c.anchor;
        child->pivot = c.pivot;
        child->position = c.position;
        child->size = c.size;
        expectRect(child->rect(), c.want);
    }

    // A grandchild follows its parent's rect, and a moved ancestor moves the whole branch.
    child->anchor = child->pivot = {0, 0};
    child->position = {10, 20};
    child->size = {50, 40};
    Widget* grandchild = tw.make("Grandchild", &child->gameObject())->addComponent<Widget>();
    // Hung on the child's top-right corner: x = 110 + 1 * 50 = 160 and y = 70. Moving the panel by
    // (-100, 30) must carry it to (60, 100), two levels down.
    grandchild->anchor = {1, 0};
    grandchild->pivot = {0, 0};
    grandchild->position = {0, 0};
    grandchild->size = {5, 5};
    expectRect(grandchild->rect(), {160, 70, 5, 5});
    panel->position += Vec2{-100, 30};
    expectRect(grandchild->rect(), {60, 100, 5, 5});
}

TEST_F(WidgetTest, WithoutAParentWidgetTheCanvasRectIsTheParent) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Widget* centred = tw.make("Centred", &canvas->gameObject())->addComponent<Widget>();
    expectRect(centred->rect(), {590, 310, 100, 100}); // default anchor and pivot: the canvas centre

    // A canvas nested inside a panel starts a new root: its widgets ignore the panel.
    Image* panel = makePanel(world(), canvas, "Panel", {100, 100, 200, 200}, kWhite);
    Canvas* inner = tw.make("Inner", &panel->gameObject())->addComponent<Canvas>();
    // Measured from the panel, this widget would land at (110, 110) instead of (10, 10).
    Widget* w = makeWidget<Widget>(world(), inner, "W", {10, 10, 20, 20});
    expectRect(w->rect(), {10, 10, 20, 20});
    EXPECT_EQ(w->canvas(), inner);
    EXPECT_EQ(panel->canvas(), canvas);

    Widget* loose = tw.make("Loose")->addComponent<Widget>();
    EXPECT_EQ(loose->canvas(), nullptr);
}

TEST_F(WidgetTest, RectContainsItsTopAndLeftEdgesButNotItsBottomAndRightOnes) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        Vec2 p;
        bool inside;
    };
    // The rect spans x from 10 up to but not including 40, and y from 20 up to but not including
    // 60, so two rects sharing an edge never both claim a point on it.
    for (auto [p, inside] : {Case{{10, 20}, true},
                             {{39.9f, 59.9f}, true},
                             {{40, 30}, false},
                             {{20, 60}, false},
                             {{9.9f, 30}, false},
                             {{20, 19.9f}, false}}) {
        EXPECT_EQ(r.contains(p), inside) << p.x << ", " << p.y;
    }
    EXPECT_FALSE((Rect{5, 5, 0, 10}.contains({5, 6})));  // empty
    // x = 3 lies between 5 - 4 = 1 and 5, so a check that reordered the edges of a negative width
    // would accept this point.
    EXPECT_FALSE((Rect{5, 5, -4, 10}.contains({3, 6}))); // negative size is empty too
}

TEST_F(WidgetTest, CanvasFitsTheReferenceRectOnScreenAndGrowsTheOtherWay) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasPoint, screenPoint;
        Rect visible;
    };
    // The scale is the smaller of width / 1280 and height / 720, and the spare room is split
    // evenly. For 2048 x 1536 that is min(1.6, 2.13) = 1.6; the screen then shows 1536 / 1.6 = 960
    // canvas units of height, 240 more than the reference, so the visible rect starts at y = -120.
    const Case cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}, {1280, 720}, {0, 0, 1280, 720}},
        {{2560, 1440}, 2.0f, {640, 360}, {1280, 720}, {0, 0, 1280, 720}},
        {{1920, 720}, 1.0f, {0, 0}, {320, 0}, {-320, 0, 1920, 720}},       // wider: bands at the sides
        {{720, 720}, 0.5625f, {0, 0}, {0, 157.5f}, {0, -280, 1280, 1280}}, // narrower: bands above and below
        {{2048, 1536}, 1.6f, {1280, 720}, {2048, 1344}, {0, -120, 1280, 960}}, // a 4:3 tablet
        {{2340, 1080}, 1.5f, {100, 100}, {360, 150}, {-140, 0, 1560, 720}},    // a 19.5:9 phone
    };
    for (const Case& c : cases) {
        Canvas::setScreenSize(c.screen);
        EXPECT_FLOAT_EQ(Canvas::scaleFactor(), c.scale);
        const Vec2 s = Canvas::canvasToScreen(c.canvasPoint);
        EXPECT_NEAR(s.x, c.screenPoint.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screenPoint.y, 1e-3f);
        const Vec2 back = Canvas::screenToCanvas(s);
        EXPECT_NEAR(back.x, c.canvasPoint.x, 1e-3f);
        EXPECT_NEAR(back.y, c.canvasPoint.y, 1e-3f);
        expectRect(Canvas::visibleRect(), c.visible);
    }
}

TEST_F(WidgetTest, BadScreenSizesAreLoggedAndIgnored) {
    // A size other than the reference one, so that keeping the old value can be told apart from
    // falling back to the default.
    Canvas::setScreenSize({1920, 1080});
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (Vec2 bad : {Vec2{0, 720}, Vec2{1280, 0}, Vec2{-5, 5}, Vec2{kNaN, 100}, Vec2{100, kInf}}) {
        // Cleared for each size, otherwise the first message would satisfy the check for all the
        // later ones.
        clearLogLines();
        Canvas::setScreenSize(bad);
        EXPECT_EQ(Canvas::screenSize(), (Vec2{1920, 1080}));
        EXPECT_TRUE(logContains("ignoring screen size"));
    }
}

TEST_F(WidgetTest, OnlyImagesOfAButtonTakeItsStateColourAsTint) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* button = makeButton(world(), canvas, "Go", {0, 0, 100, 50}, "GO", kWhite);
    button->normalColor = {1, 0, 0, 1};
    button->pressedColor = {0, 1, 0, 1};
    button->disabledColor = {0, 0, 1, 1};
    auto* look = button->gameObject().getComponent<Image>();
    Text* label = labelOf(button);
    ASSERT_NE(label, nullptr);
    Image* plain = makePanel(world(), canvas, "Plain", {200, 0, 10, 10}, kWhite);

    EXPECT_EQ(look->tint(), button->normalColor);
    ui.pointerDown(1, {50, 25});
    EXPECT_EQ(look->tint(), button->pressedColor);
    // The pointer is still down here, so this also shows that the disabled colour wins over the
    // pressed one.
    button->interactable = false;
    EXPECT_EQ(look->tint(), button->disabledColor);
    EXPECT_EQ(label->tint(), kWhite);
    EXPECT_EQ(plain->tint(), kWhite);
}

} // namespace
} // namespace engine
