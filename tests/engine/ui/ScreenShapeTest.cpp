// Widgets keeping to the screen's edges, corners and centre on every screen shape, inside the
// device's safe area; and the portrait card.
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/FakeDevice.h"
#include "engine/ui/PortraitCard.h"
#include "engine/ui/Widget.h"

#include "tests/engine/ui/UiTestSupport.h"

#include <vector>

namespace engine {
namespace {

using ui_test::expectRect;
using ui_test::UiFixture;

/// A fixture whose device reports the safe area the test sets.
class ScreenShapeTest : public UiFixture {
protected:
    ScreenShapeTest() { DeviceServices::setCurrent(&device); }
    ~ScreenShapeTest() override { DeviceServices::setCurrent(nullptr); }

    FakeDevice device;
};

// 20:9 at 1.5 screen pixels a canvas pixel shows x -160..1440; 4:3 at 1.6 shows y -120..840.
constexpr Vec2 kWide{2400, 1080};
constexpr Vec2 kTablet{2048, 1536};

TEST_F(ScreenShapeTest, TopLevelWidgetsKeepToTheEdgeOrCentreTheirReferencePlaceIsNearest) {
    struct Case {
        const char* what;
        Rect reference;
        Vec2 screen;
        Rect want;
    };
    const Case cases[] = {
        {"a pause button at the top right", {1180, 10, 80, 60}, kWide, {1340, 10, 80, 60}},
        {"the same on a tablet", {1180, 10, 80, 60}, kTablet, {1180, -110, 80, 60}},
        {"a pedal at the bottom left", {40, 520, 160, 160}, kWide, {-120, 520, 160, 160}},
        {"the same on a tablet", {40, 520, 160, 160}, kTablet, {40, 640, 160, 160}},
        {"a centred card", {340, 160, 600, 400}, kWide, {340, 160, 600, 400}},
        {"the same on a tablet", {340, 160, 600, 400}, kTablet, {340, 160, 600, 400}},
        {"a wide title across the top middle", {240, 40, 800, 80}, kTablet, {240, -80, 800, 80}},
        {"a full-width bar stretches", {0, 0, 1280, 80}, kWide, {-160, 0, 1600, 80}},
        {"a backdrop fills the screen", {0, 0, 1280, 720}, kTablet, {0, -120, 1280, 960}},
        {"a backdrop overhanging the edges keeps its overhang",
         {-10, 0, 1300, 720},
         kWide,
         {-170, 0, 1620, 720}},
        {"just left of the middle third", {400, 300, 20, 20}, kWide, {240, 300, 20, 20}},
        {"just inside the middle third", {420, 300, 20, 20}, kWide, {420, 300, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Alone on a canvas of its own: no sibling to line up with or lie on.
        Canvas* canvas = makeCanvas(world(), "Canvas");
        Image* w = makePanel(world(), canvas, "W", c.reference, kWhite);
        Canvas::setScreenSize({1280, 720});
        expectRect(w->rect(), c.reference); // 16:9 is the reference layout itself
        Canvas::setScreenSize(c.screen);
        expectRect(w->rect(), c.want);
        expectRect(w->referenceRect(), c.reference);
        canvas->gameObject().setActive(false);
    }
}

TEST_F(ScreenShapeTest, ChildrenOfAStretchedPanelFollowItsEdgesAndOthersMoveWithTheirParent) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Image* screen = makePanel(world(), canvas, "Screen", Canvas::referenceRect(), kWhite);
    Image* bar = makePanel(world(), screen, "Bar", {0, 620, 1280, 100}, kWhite);
    Button* gas = makeButton(world(), bar, "Gas", {1100, 10, 160, 80}, "GAS", kWhite);
    Image* card = makePanel(world(), screen, "Card", {340, 160, 600, 400}, kWhite);
    Button* close = makeButton(world(), card, "Close", {520, 10, 70, 70}, "X", kWhite);
    Image* fixedMark = makePanel(world(), screen, "Mark", {}, kWhite);
    fixedMark->followScreenEdges = false;
    fixedMark->anchor = {0, 0};
    fixedMark->pivot = {0.5f, 0.5f};
    fixedMark->position = {100, 100};
    fixedMark->size = {10, 10};

    Canvas::setScreenSize(kWide);
    expectRect(screen->rect(), {-160, 0, 1600, 720});
    expectRect(bar->rect(), {-160, 620, 1600, 100});
    expectRect(gas->rect(), {1260, 630, 160, 80});    // kept 20 from the bar's right end
    expectRect(labelOf(gas)->rect(), gas->rect());    // the label moves with its button
    expectRect(close->rect(), {860, 170, 70, 70});    // the card did not move, nor what is on it
    expectRect(fixedMark->rect(), {-65, 95, 10, 10}); // measured from the screen's own left edge
    Canvas::setScreenSize(kTablet);
    expectRect(bar->rect(), {0, 740, 1280, 100});
    expectRect(gas->rect(), {1100, 750, 160, 80});
}

TEST_F(ScreenShapeTest, RowsAndColumnsOfLikeWidgetsMoveAsOneAndTextKeepsToItsAlignedEdge) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    // A grid of level tiles, four across (spanning all three thirds) and three down.
    std::vector<Image*> tiles;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            tiles.push_back(makePanel(world(), canvas, "Tile",
                                      {200.0f + 240 * col, 100.0f + 200 * row, 160, 160}, kWhite));
        }
    }
    // Only two alike in a row: each keeps to its own edge.
    Image* left = makePanel(world(), canvas, "Left", {40, 600, 100, 100}, kWhite);
    Image* right = makePanel(world(), canvas, "Right", {1140, 600, 100, 100}, kWhite);
    // A wide heading written from the left, and the same rect centred.
    Text* heading =
        makeText(world(), canvas, "Heading", {60, 20, 900, 60}, "LEVEL RUN", 40, kWhite, TextAlign::Left);
    Text* centred = makeText(world(), canvas, "Centred", {60, 100, 900, 60}, "LEVEL RUN", 40);
    Text* ending =
        makeText(world(), canvas, "Ending", {320, 180, 900, 60}, "0", 40, kWhite, TextAlign::Right);

    // A lock drawn over the last tile of the top row, and a button over a full-width bar's end.
    Image* lock = makePanel(world(), canvas, "Lock", {930, 120, 100, 60}, kWhite);
    Image* bar = makePanel(world(), canvas, "Bar", {0, 640, 1280, 80}, kWhite);
    Image* onBar = makePanel(world(), canvas, "OnBar", {1180, 650, 80, 60}, kWhite);

    Canvas::setScreenSize(kWide);
    expectRect(lock->rect(), lock->referenceRect()); // it stays on its tile, which stays put
    expectRect(onBar->rect(), {1340, 650, 80, 60});
    expectRect(bar->rect(), {-160, 640, 1600, 80});
    for (Image* t : tiles) {
        EXPECT_FLOAT_EQ(t->rect().x, t->referenceRect().x) << "the grid stays whole in the middle";
    }
    expectRect(left->rect(), {-120, 600, 100, 100});
    expectRect(right->rect(), {1300, 600, 100, 100});
    expectRect(heading->rect(), {-100, 20, 900, 60});
    expectRect(centred->rect(), {60, 100, 900, 60});
    expectRect(ending->rect(), {480, 180, 900, 60});
    Canvas::setScreenSize(kTablet);
    for (Image* t : tiles) {
        EXPECT_FLOAT_EQ(t->rect().y, t->referenceRect().y) << "its rows stay together too";
    }
    expectRect(onBar->rect(), {1180, 770, 80, 60}); // on the bar at the bottom of the tall screen
}

TEST_F(ScreenShapeTest, SafeAreaInsetsKeepControlsInButBackdropsReachTheScreenEdge) {
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Image* screen = makePanel(world(), canvas, "Screen", Canvas::referenceRect(), kWhite);
    Button* back = makeButton(world(), screen, "Back", {20, 20, 120, 60}, "<", kWhite);
    Button* gas = makeButton(world(), screen, "Gas", {1100, 540, 160, 160}, "GAS", kWhite);
    Image* card = makePanel(world(), screen, "Card", {340, 160, 600, 400}, kWhite);

    Canvas::setScreenSize(kWide);
    // A notch on the left (120 px = 80 canvas px) and rounded corners at the bottom (30 px = 20).
    device.setSafeAreaInsets({120, 0, 0, 30});
    expectRect(Canvas::safeRect(), {-80, 0, 1520, 700});
    expectRect(screen->rect(), {-160, 0, 1600, 720});
    expectRect(back->rect(), {-60, 20, 120, 60});
    expectRect(gas->rect(), {1260, 520, 160, 160});
    expectRect(card->rect(), {380, 150, 600, 400}); // centred in what the notch leaves

    // Insets wider than the screen leave an empty safe rect at their meeting point, never a negative one.
    device.setSafeAreaInsets({2000, 0, 1000, 0});
    const Rect squeezed = Canvas::safeRect();
    EXPECT_FLOAT_EQ(squeezed.w, 0.0f);
    EXPECT_NEAR(squeezed.x, -160 + (2000.0f / 1.5f + 1600 - 1000.0f / 1.5f) * 0.5f, 1e-3f);

    clearLogLines();
    device.setSafeAreaInsets({-1, 0, 0, 0});
    EXPECT_TRUE(logContains("ignoring safe-area insets"));
    EXPECT_EQ(device.safeAreaInsets(), (SafeAreaInsets{2000, 0, 1000, 0}));
}

TEST_F(ScreenShapeTest, PortraitCardCoversEverythingPausesAndGivesTheGameBackAsItWas) {
    const PortraitCard& card = ui.portraitCard();
    Canvas* canvas = makeCanvas(world(), "Canvas");
    Button* play = makeButton(world(), canvas, "Play", {540, 300, 200, 100}, "PLAY", kWhite);
    int clicks = 0;
    play->onClick.addListener([&] { ++clicks; });

    ui.beginFrame(world());
    EXPECT_EQ(card.root(), nullptr) << "no card is made on a landscape screen";

    Canvas::setScreenSize({1080, 2400});
    ui.beginFrame(world());
    ASSERT_TRUE(card.showing());
    EXPECT_TRUE(world().paused());
    tap(play->rect().center());
    EXPECT_EQ(clicks, 0) << "the card stops the press";
    EXPECT_TRUE(ui.hitTest(play->rect().center())->gameObject().isDescendantOf(*card.root()));

    Canvas::setScreenSize({2400, 1080});
    ui.beginFrame(world());
    EXPECT_FALSE(card.showing());
    EXPECT_FALSE(world().paused());
    tap(play->rect().center());
    EXPECT_EQ(clicks, 1);

    // Paused by someone else (the player's pause panel): the card leaves that pause alone.
    world().setPaused(true);
    Canvas::setScreenSize({1080, 2400});
    ui.beginFrame(world());
    Canvas::setScreenSize({2400, 1080});
    ui.beginFrame(world());
    EXPECT_TRUE(world().paused());
}

} // namespace
} // namespace engine
