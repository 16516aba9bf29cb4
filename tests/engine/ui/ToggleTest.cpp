// Toggles: taps flip them, changes fire once, the checkmark follows.
#include "engine/ui/Toggle.h"

#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using ui_test::UiFixture;

class ToggleTest : public UiFixture {
protected:
    ToggleTest()
        : toggle(makeToggle(world(), makeCanvas(world(), "Canvas"), "Sound", {0, 0, 60, 60}, false)) {
        toggle->onValueChanged.addListener([this](bool on) { changes.push_back(on); });
    }
    bool checkShown() const { return toggle->checkmark->activeSelf(); }

    Toggle* toggle;
    std::vector<bool> changes;
};

TEST_F(ToggleTest, TapFlipsAndFiresOncePerChange) {
    EXPECT_FALSE(checkShown());
    tap({30, 30});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(checkShown());
    tap({30, 30});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(checkShown());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Lifted elsewhere, or not interactable: no flip.
    changes.clear();
    ui.pointerDown(1, {30, 30});
    ui.pointerUp(1, {300, 300});
    toggle->interactable = false;
    tap({30, 30});
    toggle->click();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, SettingFromCodeFiresOnlyOnChangeAndWithoutNotifyNever) {
    toggle->setIsOn(false); // unchanged
    EXPECT_TRUE(changes.empty());
    toggle->setIsOn(true);
    toggle->setIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    toggle->setIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(checkShown());
    EXPECT_EQ(changes.size(), 1u);

    // The driver's `set isOn` goes through the setter, so listeners hear it.
    const FieldInfo* field = Toggle::staticType().findField("isOn");
    ASSERT_NE(field, nullptr);
    std::string error;
    ASSERT_TRUE(field->type->fromText(field->locate(toggle), "true", error)) << error;
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(ToggleTest, CheckmarkCatchesUpWhenTheToggleIsShown) {
    // Someone showed the checkmark by hand while the toggle was hidden; showing the toggle fixes it.
    toggle->gameObject().setActive(false);
    toggle->checkmark->setActive(true);
    toggle->gameObject().setActive(true);
    EXPECT_FALSE(checkShown());
}

} // namespace
} // namespace engine
