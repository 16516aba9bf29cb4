// Sliders: dragging sets the value along the width, values clamp and round, looks follow.
#include "engine/ui/Slider.h"

#include "tests/engine/ui/UiTestSupport.h"

#include <limits>

namespace engine {
namespace {

using ui_test::UiFixture;

class SliderTest : public UiFixture {
protected:
    // 200 pixels wide from x = 100; range 0..10.
    SliderTest()
        : slider(makeSlider(world(), makeCanvas(world(), "Canvas"), "Volume", {100, 0, 200, 20}, 0, 10, 0)) {
        slider->onValueChanged.addListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider;
    std::vector<float> changes;
};

TEST_F(SliderTest, DraggingSetsTheValueUnderThePointerClampedAtTheEnds) {
    ui.pointerDown(1, {150, 10}); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    ui.pointerMove(1, {250, 10});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    ui.pointerMove(1, {250, 300}); // off the slider vertically: still dragging, same value
    ui.pointerMove(1, {900, 300}); // past the right end
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    ui.pointerMove(1, {-50, 10});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    ui.pointerUp(1, {200, 10}); // lifting applies where it lifts
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f, 5.0f}));

    // Moving without a pointer down does nothing.
    ui.pointerMove(1, {300, 10});
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
}

TEST_F(SliderTest, LooksFollowTheValue) {
    slider->setValue(2.5f);
    EXPECT_FLOAT_EQ(slider->fill->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(slider->handle->anchor.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handle->rect().center().x, 150.0f);
    slider->setValueWithoutNotify(10.0f);
    EXPECT_FLOAT_EQ(slider->fill->fillAmount(), 1.0f);
    EXPECT_EQ(changes, (std::vector<float>{2.5f}));
}

TEST_F(SliderTest, SetValueClampsRoundsAndFiresOnlyOnChange) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float minValue, maxValue;
        bool whole;
        float in, out;
    };
    const Case cases[] = {
        {0, 10, false, 3.25f, 3.25f}, {0, 10, false, -4, 0},
        {0, 10, false, 12, 10},       {0, 10, true, 3.5f, 4},
        {0, 10, true, 3.4f, 3},       {0.5f, 2.5f, true, 2.6f, 2.5f}, // rounding stays in range
        {10, 0, false, 12, 10},       {10, 0, false, -1, 0},          // a reversed range still clamps
    };
    for (const Case& c : cases) {
        slider->minValue = c.minValue;
        slider->maxValue = c.maxValue;
        slider->wholeNumbers = c.whole;
        slider->setValueWithoutNotify(c.minValue);
        slider->setValue(c.in);
        EXPECT_FLOAT_EQ(slider->value(), c.out) << c.in << " in " << c.minValue << ".." << c.maxValue;
    }

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = false;
    slider->setValueWithoutNotify(4);
    changes.clear();
    slider->setValue(4);  // same
    slider->setValue(99); // clamps to 10: a change
    slider->setValue(50); // clamps to 10 again: no change
    EXPECT_EQ(changes, (std::vector<float>{10.0f}));

    clearLogLines();
    slider->setValue(kNaN);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_TRUE(logContains("value is NaN"));

    // A range narrowed under the value clamps what is read.
    slider->maxValue = 6;
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(SliderTest, ReversedRangeFallsFromLeftToRight) {
    slider->minValue = 10;
    slider->maxValue = 0;
    ui.pointerDown(1, {150, 10});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    ui.pointerUp(1, {300, 10});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresPointersAndStopsFollowingMidDrag) {
    slider->interactable = false;
    ui.pointerDown(1, {200, 10});
    ui.pointerMove(1, {250, 10});
    ui.pointerUp(1, {250, 10});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);

    slider->interactable = true;
    ui.pointerDown(1, {150, 10});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    slider->interactable = false;
    ui.pointerMove(1, {250, 10});
    ui.pointerUp(1, {250, 10});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_EQ(changes, (std::vector<float>{2.5f}));
}

} // namespace
} // namespace engine
