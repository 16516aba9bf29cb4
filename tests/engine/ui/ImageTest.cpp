// Image fill amounts and the pictures widgets show.
#include "engine/ui/Image.h"

#include "tests/engine/ui/UiTestSupport.h"

#include <limits>

namespace engine {
namespace {

using ui_test::UiFixture;

// Checks that an Image brings its fill amount into 0..1, whether it is set from code or as text
// through reflection, and that a Picture sizes, converts and validates its RGBA bytes. Log lines
// outlast a single call, so they are cleared before a step whose message is checked.
class ImageTest : public UiFixture {};

TEST_F(ImageTest, FillAmountIsClampedToZeroToOneAndNaNIsZero) {
    Image* bar = makePanel(world(), makeCanvas(world(), "Canvas"), "Bar", {0, 0, 100, 10}, kWhite);
    EXPECT_EQ(bar->fillAmount(), 1.0f); // a fresh image is fully drawn

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float in, out;
        bool logged;
    };
    // Infinities clamp silently like other out-of-range numbers; only NaN, which has no nearest
    // bound, is logged.
    for (auto [in, out, logged] : {Case{0.25f, 0.25f, false},
                                   {0.0f, 0.0f, false},
                                   {1.0f, 1.0f, false},
                                   {-0.5f, 0.0f, false},
                                   {1.5f, 1.0f, false},
                                   {kInf, 1.0f, false},
                                   {-kInf, 0.0f, false},
                                   {kNaN, 0.0f, true}}) {
        // No case expects 0.5, so a setter that ignored its input would fail here instead of
        // passing on the previous case's value.
        bar->setFillAmount(0.5f);
        clearLogLines();
        bar->setFillAmount(in);
        EXPECT_EQ(bar->fillAmount(), out) << "in " << in;
        EXPECT_EQ(logContains("fill amount is NaN"), logged) << "in " << in;
    }
}

TEST_F(ImageTest, ReflectedFillAmountGoesThroughTheClamp) {
    Image* bar = makePanel(world(), makeCanvas(world(), "Canvas"), "Bar", {0, 0, 100, 10}, kWhite);
    const FieldInfo* field = Image::staticType().findField("fillAmount");
    ASSERT_NE(field, nullptr);
    std::string error;
    // The text is written through the located address, with no setter call here: "3" is accepted,
    // not rejected, and reads back as 1.
    ASSERT_TRUE(field->type->fromText(field->locate(bar), "3", error)) << error;
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(field->type->toText(field->locate(bar)), "1");
    // Inherited widget state is reachable by name too.
    EXPECT_NE(Image::staticType().findField("size"), nullptr);
}

TEST_F(ImageTest, SolidPictureHoldsOneColourInRgbaBytes) {
    auto pic = Picture::solid(3, 2, {1.0f, 0.5f, 0.0f, 2.0f});
    ASSERT_TRUE(pic->valid());
    ASSERT_EQ(pic->rgba.size(), 3u * 2u * 4u);
    // Four bytes a pixel: 0.5 * 255 = 127.5 must round up to 128, where truncating would give 127.
    for (size_t i = 0; i < pic->rgba.size(); i += 4) {
        EXPECT_EQ(pic->rgba[i + 0], 255);
        EXPECT_EQ(pic->rgba[i + 1], 128);
        EXPECT_EQ(pic->rgba[i + 2], 0);
        EXPECT_EQ(pic->rgba[i + 3], 255); // clamped
    }
    const uint64_t before = pic->version;
    pic->markChanged();
    EXPECT_NE(pic->version, before);

    clearLogLines();
    // Zero and negative sizes are both raised to 1, leaving a usable picture.
    auto tiny = Picture::solid(0, -3, kWhite);
    EXPECT_EQ(tiny->width, 1);
    EXPECT_EQ(tiny->height, 1);
    EXPECT_TRUE(tiny->valid());
    EXPECT_TRUE(logContains("not positive"));

    Picture broken;
    broken.width = 2;
    broken.height = 2;
    // A 2 × 2 picture needs 2 * 2 * 4 = 16 bytes, so 15 is one short.
    broken.rgba.resize(15);
    EXPECT_FALSE(broken.valid());
}

} // namespace
} // namespace engine
