// The builders make complete, wired controls in one call.
#include "engine/ui/UiBuilder.h"

#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using ui_test::UiFixture;

// Builds canvases, panels, buttons, toggles, sliders, text and images through the make functions,
// then checks the finished widgets by their fields, rects and child objects. Parents are made
// first, because a builder takes the parent as an argument and places the new rect relative to it.
// Taps and hit tests then go through the fixture's pointer router, which shows that the parts work
// together and not only that their fields were set.
class UiBuilderTest : public UiFixture {};

TEST_F(UiBuilderTest, ButtonCarriesItsLookAndLabelOnOneRect) {
    Canvas* canvas = makeCanvas(world(), "Menu", 3);
    EXPECT_EQ(canvas->sortOrder, 3);
    Image* panel = makePanel(world(), canvas, "Panel", {340, 160, 600, 400}, {0, 0, 0, 0.8f});
    Button* play = makeButton(world(), panel, "Play", {200, 300, 200, 80}, "PLAY", {0.1f, 0.6f, 0.2f, 1});

    GameObject& obj = play->gameObject();
    EXPECT_EQ(obj.path(), "Menu/Panel/Play");
    auto* look = obj.getComponent<Image>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->color, (Vec4{0.1f, 0.6f, 0.2f, 1}));
    // Rects are given relative to the parent but read back in canvas space: the panel's (340, 160)
    // plus the button's (200, 300) gives (540, 460), with the size unchanged.
    EXPECT_EQ(look->rect(), (Rect{540, 460, 200, 80}));
    EXPECT_EQ(play->rect(), look->rect());
    Text* label = labelOf(play);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject().name(), "Label");
    EXPECT_EQ(label->text, "PLAY");
    EXPECT_EQ(label->rect(), look->rect());
    // The label covers the whole button, so with its raycastTarget off a hit test passes through
    // it to the Image beneath.
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_TRUE(look->raycastTarget);

    int clicks = 0;
    play->onClick.addListener([&] { ++clicks; });
    // The middle of the button, which spans x 540..740 and y 460..540.
    tap({640, 500});
    EXPECT_EQ(clicks, 1);

    // No label: no child.
    Button* icon = makeButton(world(), panel, "Icon", {0, 0, 50, 50}, "", kWhite);
    EXPECT_EQ(icon->gameObject().childCount(), 0u);
}

TEST_F(UiBuilderTest, ALabelIsFoundWhetherItsScreenIsShownOrHidden) {
    Canvas* canvas = makeCanvas(world(), "Menu");
    GameObject* screen = makeUiObject(world(), canvas, "Shop");
    Button* shown = makeButton(world(), screen, "Back", {0, 0, 100, 50}, "BACK", kWhite);
    screen->setActive(false);
    Button* hidden = makeButton(world(), screen, "Next", {0, 60, 100, 50}, "NEXT", kWhite);
    // Both lookups run while the screen is inactive. Back was built before it was hidden, Next
    // after, so Next has never been active when its label is looked up.
    for (Button* b : {shown, hidden}) {
        SCOPED_TRACE(b->gameObject().name());
        Text* label = labelOf(b);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(&label->gameObject(), b->gameObject().child(0));
    }
}

TEST_F(UiBuilderTest, BuiltControlsStartConsistentOutsideAndInsideAConstructionScope) {
    Canvas* canvas = makeCanvas(world(), "Settings");
    Toggle* off = makeToggle(world(), canvas, "Music", {0, 0, 60, 60}, false);
    Slider* volume = makeSlider(world(), canvas, "Volume", {100, 0, 200, 20}, 0, 1, 0.75f);
    EXPECT_FALSE(off->isOn());
    EXPECT_FALSE(off->checkmark->activeSelf());
    EXPECT_FLOAT_EQ(volume->value(), 0.75f);
    EXPECT_FLOAT_EQ(volume->fill->fillAmount(), 0.75f);
    EXPECT_EQ(volume->fill->fillMethod, FillMethod::Horizontal);

    Toggle* on = nullptr;
    // Components made inside the scope are not enabled until it closes, so the checks wait until
    // build returns.
    tw.build([&] { on = makeToggle(world(), canvas, "Sound", {0, 100, 60, 60}, true); });
    EXPECT_TRUE(on->isOn());
    EXPECT_TRUE(on->checkmark->activeSelf());

    // The checkmark and the fill draw above their control's background and do not block it.
    tap({30, 130});
    // The tap at (30, 130) is the middle of Sound, which spans y 100..160, and is clear of Music,
    // which ends at y = 60.
    EXPECT_FALSE(on->isOn());
}

TEST_F(UiBuilderTest, TextAndImagesTakeTheirSettings) {
    Canvas* canvas = makeCanvas(world(), "HUD");
    Text* gold =
        makeText(world(), canvas, "Gold", {20, 10, 300, 60}, "250", 36, {1, 0.8f, 0, 1}, TextAlign::Left);
    EXPECT_EQ(gold->text, "250");
    EXPECT_EQ(gold->fontSize, 36);
    EXPECT_EQ(gold->align, TextAlign::Left);
    EXPECT_EQ(gold->rect(), (Rect{20, 10, 300, 60}));

    auto pic = Picture::solid(4, 4, kWhite);
    Image* icon = makeImage(world(), canvas, "Icon", {0, 0, 64, 64}, pic);
    EXPECT_EQ(icon->picture, pic);
    RawImage* photo = makeRawImage(world(), canvas, "Photo", {0, 0, 64, 64}, pic, {1, 1, 1, 0.5f});
    EXPECT_EQ(photo->texture, pic);
    EXPECT_EQ(photo->color.w, 0.5f);

    // Drops earlier messages so that the match below can only come from building the orphan.
    clearLogLines();
    Image* orphan = makePanel(world(), nullptr, "Orphan", {1000, 600, 10, 10}, kWhite);
    EXPECT_TRUE(logContains("has no parent"));
    EXPECT_EQ(orphan->canvas(), nullptr);
    // The point lies inside the orphan's rect, x 1000..1010 and y 600..610, and no other widget
    // reaches it. The miss therefore comes from having no canvas, not from the position.
    EXPECT_EQ(ui.hitTest({1005, 605}), nullptr);
}

} // namespace
} // namespace engine
