// Opens a real window (Xvfb, or SDL's offscreen driver without a display), draws the test ground
// with a car and the interface, and checks the picture: not blank, the sky above the ground, the
// button's colour inside its rect, and an interface picture turned by its rotation.
#include "../DemoScene.h"

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

// Mesa's software driver keeps allocations made from its generated code for the life of the
// process; the leak checker cannot tell them from ours, so this program (windowed tests only) runs
// without it. The data side is leak-checked in test_engine_render.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

using engine::Vec4;

bool canOpenWindows() {
    if (std::getenv("DISPLAY") == nullptr) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            return false;
        }
        // No X server here: SDL's offscreen driver draws through EGL instead.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    return true;
}

struct PixelStats {
    double mean = 0;
    double variance = 0;
};

PixelStats luminance(const engine::PixelImage& img, int x0, int y0, int x1, int y1) {
    double sum = 0;
    double sum2 = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            sum += l;
            sum2 += l * l;
            ++n;
        }
    }
    PixelStats s;
    s.mean = sum / n;
    s.variance = sum2 / n - s.mean * s.mean;
    return s;
}

Vec4 pixel(const engine::PixelImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

class WindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!canOpenWindows()) {
            GTEST_SKIP() << "no display and no xvfb-run: windowed drawing is not tried";
        }
        window = engine::Window::open({.title = "Tarmac smoke test", .vsync = false});
        ASSERT_NE(window, nullptr) << "a display is available but no GL 3.3 window opened";
        engine::UiSystem::install(tw.world());
        renderer = tw->addSystem(std::make_unique<engine::Renderer>(*window));
        ASSERT_TRUE(renderer->ok());
        // Read the frame back before it is shown.
        renderer->setPresent(false);
    }

    engine::PixelImage drawFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            window->pumpEvents();
            tw.step();
            if (i + 1 < frames) {
                window->swap();
            }
        }
        engine::PixelImage img = window->readPixels();
        window->swap();
        return img;
    }

    // The window outlives the world, whose renderer draws on its context.
    std::unique_ptr<engine::Window> window;
    testing_support::TestWorld tw;
    engine::Renderer* renderer = nullptr;
};

TEST_F(WindowSmokeTest, DrawsTheGroundTheCarAndTheInterface) {
    render_test::buildDemoScene(tw.world());
    const engine::PixelImage img = drawFrames(3);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    if (const char* out = std::getenv("TARMAC_SMOKE_PNG")) {
        engine::Window::savePng(img, out);
    }

    const PixelStats whole = luminance(img, 0, 0, img.width, img.height);
    EXPECT_GT(whole.variance, 200.0) << "the picture is (nearly) one flat colour";

    // Sky above the horizon is bluer than it is red; the ground below is grey and darker.
    const Vec4 sky = pixel(img, 640, 100);
    EXPECT_GT(sky.z, sky.x + 0.05f) << "no sky gradient at the top of the view";
    const PixelStats ground = luminance(img, 0, 640, 300, 700);
    const PixelStats skyBand = luminance(img, 400, 90, 900, 130);
    EXPECT_LT(ground.mean, skyBand.mean);

    // The red car sits in the middle of the view.
    int redPixels = 0;
    for (int y = 300; y < 600; ++y) {
        for (int x = 400; x < 900; ++x) {
            const Vec4 p = pixel(img, x, y);
            redPixels += (p.x > 0.35f && p.x > p.y * 2.5f && p.x > p.z * 2.5f) ? 1 : 0;
        }
    }
    EXPECT_GT(redPixels, 3000) << "the car's paint is not on screen";

    // The button: its orange fills its rect (away from the label in its middle).
    const engine::Rect b = render_test::kButtonRect;
    const engine::Vec2 corner = engine::Canvas::canvasToScreen({b.x + 12.0f, b.y + 10.0f});
    const Vec4 c = pixel(img, int(corner.x), int(corner.y));
    EXPECT_NEAR(c.x, render_test::kButtonColour.x, 0.06f);
    EXPECT_NEAR(c.y, render_test::kButtonColour.y, 0.06f);
    EXPECT_NEAR(c.z, render_test::kButtonColour.z, 0.06f);
    // The label is drawn over it: white pixels in the button's middle.
    int white = 0;
    const engine::Vec2 lo = engine::Canvas::canvasToScreen({b.x + 50, b.y + 20});
    const engine::Vec2 hi = engine::Canvas::canvasToScreen({b.x + 150, b.y + 60});
    for (int y = int(lo.y); y < int(hi.y); ++y) {
        for (int x = int(lo.x); x < int(hi.x); ++x) {
            const Vec4 p = pixel(img, x, y);
            white += (p.x > 0.9f && p.y > 0.9f && p.z > 0.9f) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 40) << "the button's label is missing";
}

struct PaintCount {
    int red = 0;
    int blue = 0;
};

PaintCount countPaint(const engine::PixelImage& img) {
    PaintCount c;
    for (int y = 300; y < 600; ++y) {
        for (int x = 400; x < 900; ++x) {
            const Vec4 p = pixel(img, x, y);
            c.red += (p.x > 0.35f && p.x > p.y * 2.5f && p.x > p.z * 2.5f) ? 1 : 0;
            c.blue += (p.z > 0.35f && p.z > p.x * 2.0f && p.z > p.y * 1.5f) ? 1 : 0;
        }
    }
    return c;
}

TEST_F(WindowSmokeTest, PaintingASharedMaterialRepaintsTheCar) {
    render_test::DemoScene s = render_test::buildDemoScene(tw.world());
    const PaintCount before = countPaint(drawFrames(2));
    s.paint->color = {0.05f, 0.25f, 0.95f, 1.0f};
    const PaintCount after = countPaint(drawFrames(1));
    ASSERT_GT(before.red, 3000);
    // Only the tail lights stay red.
    EXPECT_LT(after.red, before.red / 4);
    EXPECT_GT(after.blue, before.red / 2);
}

TEST_F(WindowSmokeTest, PiecesOutOfViewAreNotDrawnAndOnlyThoseNearTheViewThrowShadows) {
    render_test::DemoScene s = render_test::buildDemoScene(tw.world());
    engine::QualitySettings::setQualityLevel(4);
    const engine::Vec3 cam = s.camera->transform().position();
    const engine::Vec3 ahead = s.camera->transform().forward();
    engine::GameObject* box = tw.make("Crate");
    box->addComponent<engine::MeshRenderer>(engine::Mesh::box({2.0f, 2.0f, 2.0f}),
                                            engine::Material::create("Crate", {0.2f, 0.6f, 0.2f, 1}));
    struct Case {
        const char* where;
        engine::Vec3 at;
        bool drawn;
        bool throwsShadow;
    };
    const Case cases[] = {
        {"in front of the camera", cam + ahead * 8.0f, true, true},
        {"just behind the camera", cam - ahead * 6.0f, false, true},
        {"far ahead, beyond the shadowed ground", cam + ahead * 300.0f, true, false},
        {"far behind", cam - ahead * 300.0f, false, false},
    };
    box->setActive(false);
    drawFrames(1);
    const engine::gl::RenderStats without = renderer->stats();
    box->setActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        box->transform().setPosition(c.at);
        drawFrames(1);
        const engine::gl::RenderStats& with = renderer->stats();
        // The depth pass and the colour pass each draw a piece in view once.
        EXPECT_EQ(with.instances - without.instances, (c.drawn ? 2 : 0) + (c.throwsShadow ? 1 : 0));
        EXPECT_EQ(with.culled - without.culled, c.drawn ? 0 : 1);
    }
    engine::QualitySettings::setQualityLevel(5);
}

/// A dark floor seen from above with lamps over it in a row at `lamps`, each pool of light apart
/// from the others. Returns the lamps, all off, and sets the camera.
std::vector<engine::Light*> buildLampFloor(engine::World& world, const std::vector<engine::Vec3>& lamps,
                                           engine::Camera*& camera) {
    using namespace engine;
    World::ConstructionScope scope(world);
    RenderSettings::setFog(false);
    RenderSettings::setAmbientLight({0.05f, 0.05f, 0.05f, 1});
    world.createObject("Floor")->addComponent<MeshRenderer>(Mesh::plane({80.0f, 80.0f}, 4),
                                                            Material::create("Floor", {0.8f, 0.8f, 0.8f, 1}));
    std::vector<Light*> lights;
    for (size_t k = 0; k < lamps.size(); ++k) {
        GameObject* lamp = world.createObject("Lamp " + std::to_string(k));
        lamp->transform().setPosition(lamps[k]);
        auto* light = lamp->addComponent<Light>();
        light->type = LightType::Point;
        light->color = {1.0f, 0.9f, 0.7f, 1.0f};
        light->intensity = 0.0f;
        light->range = 3.0f;
        lights.push_back(light);
    }
    GameObject* eye = world.createObject("Eye");
    eye->transform().setPosition({0.0f, 30.0f, -12.0f});
    eye->transform().lookAt({0.0f, 0.0f, 0.0f});
    camera = eye->addComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    return lights;
}

TEST_F(WindowSmokeTest, EachLampLightsItsPoolAsAloneWhateverHowManyShareTheFloor) {
    // The floor's program is built for a fixed number of lamps (a power of two): the spare ones
    // must add nothing, and every lamp that is on must light its own pool as it does alone.
    using engine::Vec3;
    const std::vector<Vec3> spots = {
        {-16, 1.5f, 0}, {-8, 1.5f, 0}, {0, 1.5f, 0}, {8, 1.5f, 0}, {16, 1.5f, 0}};
    const Vec3 between{4, 0, 0}; // out of every lamp's reach
    engine::Camera* camera = nullptr;
    const std::vector<engine::Light*> lamps = buildLampFloor(tw.world(), spots, camera);
    // The brightness under each lamp and between the pools with the lamps `lit` on.
    auto look = [&](int quality, const std::vector<bool>& lit) {
        engine::QualitySettings::setQualityLevel(quality);
        for (size_t k = 0; k < lamps.size(); ++k) {
            lamps[k]->intensity = lit[k] ? 1.5f : 0.0f;
        }
        const engine::PixelImage img = drawFrames(1);
        auto patch = [&](const Vec3& at) {
            const Vec3 p = camera->worldToScreenPoint(at, float(img.width), float(img.height));
            return luminance(img, int(p.x) - 3, int(p.y) - 3, int(p.x) + 4, int(p.y) + 4).mean;
        };
        std::vector<double> under;
        for (const Vec3& s : spots) {
            under.push_back(patch({s.x, 0, s.z}));
        }
        under.push_back(patch(between));
        return under;
    };
    struct Case {
        const char* what;
        int quality;
        std::vector<bool> lit;
    };
    const Case cases[] = {
        {"one lamp", 4, {false, false, true, false, false}},
        {"three lamps (four slots)", 4, {true, false, true, false, true}},
        {"five lamps (eight slots)", 4, {true, true, true, true, true}},
        {"five lamps at Medium (its six slots)", 3, {true, true, true, true, true}},
        {"Low takes the two nearest of three", 1, {true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> under = look(c.quality, c.lit);
        const double dark = under.back();
        EXPECT_LT(dark, 20.0) << "no lamp reaches between the pools";
        // The lamps the level draws: the nearest to the camera first, up to its count.
        std::vector<size_t> on;
        for (size_t k = 0; k < spots.size(); ++k) {
            if (c.lit[k]) {
                on.push_back(k);
            }
        }
        std::stable_sort(on.begin(), on.end(),
                         [&](size_t a, size_t b) { return std::abs(spots[a].x) < std::abs(spots[b].x); });
        const size_t drawn = size_t(engine::QualitySettings::level(c.quality).pointLights);
        for (size_t n = 0; n < on.size(); ++n) {
            const size_t k = on[n];
            std::vector<bool> only(spots.size(), false);
            only[k] = true;
            const double alone = look(c.quality, only)[k];
            SCOPED_TRACE(::testing::Message() << "lamp " << k);
            ASSERT_GT(alone, dark + 40.0) << "a lamp alone lights its pool";
            if (n < drawn) {
                EXPECT_NEAR(under[k], alone, 2.0) << "lit as when alone";
            } else {
                EXPECT_NEAR(under[k], dark, 2.0) << "beyond the level's lamps: dark";
            }
        }
        for (size_t k = 0; k < spots.size(); ++k) {
            if (!c.lit[k]) {
                EXPECT_NEAR(under[k], dark, 2.0) << "lamp " << k << " is off";
            }
        }
    }
    engine::QualitySettings::setQualityLevel(5);
}

TEST_F(WindowSmokeTest, VignetteDarkensTheCornersOnly) {
    render_test::buildDemoScene(tw.world());
    const engine::PixelImage plain = drawFrames(2);
    engine::GameObject* fx = tw.make("Effects");
    auto* volume = fx->addComponent<engine::PostProcessVolume>();
    volume->profile = engine::PostProcessProfile::withAllEffects();
    volume->profile->vignette->intensity = 0.6f;
    const engine::PixelImage vignetted = drawFrames(2);
    const PixelStats cornerBefore = luminance(plain, 0, 80, 80, 160);
    const PixelStats cornerAfter = luminance(vignetted, 0, 80, 80, 160);
    const PixelStats centreBefore = luminance(plain, 600, 200, 680, 260);
    const PixelStats centreAfter = luminance(vignetted, 600, 200, 680, 260);
    EXPECT_LT(cornerAfter.mean, cornerBefore.mean * 0.8);
    EXPECT_NEAR(centreAfter.mean, centreBefore.mean, centreBefore.mean * 0.05);
}

/// A wall of black bars on white straight ahead of a camera at the origin, filling the view, so
/// that every part of the picture has edges to see a colour split by.
void buildBarWall(engine::World& world) {
    using namespace engine;
    World::ConstructionScope scope(world);
    RenderSettings::setFog(false);
    auto white = Material::create("Wall", {1, 1, 1, 1}, Shading::Unlit);
    auto black = Material::create("Bars", {0, 0, 0, 1}, Shading::Unlit);
    world.createObject("Wall")->addComponent<MeshRenderer>(Mesh::box({400, 400, 0.2f}), white);
    // Spaced unevenly, so no shift of the picture lays the bars over other bars.
    uint32_t seed = 12345u;
    auto next = [&seed](float span) {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * span;
    };
    for (int k = 0; k < 60; ++k) {
        GameObject* v = world.createObject("Bar V " + std::to_string(k));
        v->transform().setPosition({next(90.0f), 0, 0.3f});
        v->addComponent<MeshRenderer>(Mesh::box({0.3f + 0.1f * static_cast<float>(k % 4), 400, 0.2f}), black);
        GameObject* h = world.createObject("Bar H " + std::to_string(k));
        h->transform().setPosition({0, next(52.0f), 0.3f});
        h->addComponent<MeshRenderer>(Mesh::box({400, 0.25f + 0.1f * static_cast<float>(k % 3), 0.2f}),
                                      black);
    }
    GameObject* eye = world.createObject("Eye");
    eye->transform().setPosition({0.3f, 0.2f, 40.0f});
    eye->transform().lookAt({0.3f, 0.2f, 0.0f});
    eye->addComponent<Camera>()->fieldOfView = 60.0f;
}

/// The shift (pixels, x and y) that best lays channel `c` of `plain` over the same channel of
/// `shifted` in the square patch at (x0, y0), searched up to `reach` pixels each way.
glm::ivec2 channelShift(const engine::PixelImage& plain, const engine::PixelImage& shifted, int c, int x0,
                        int y0, int size, int reach) {
    glm::ivec2 best{0, 0};
    double bestError = 1e30;
    for (int sy = -reach; sy <= reach; ++sy) {
        for (int sx = -reach; sx <= reach; ++sx) {
            double error = 0;
            for (int y = y0; y < y0 + size; y += 2) {
                for (int x = x0; x < x0 + size; x += 2) {
                    const int px = std::clamp(x + sx, 0, plain.width - 1);
                    const int py = std::clamp(y + sy, 0, plain.height - 1);
                    const int a =
                        shifted.rgba[(size_t(y) * size_t(shifted.width) + size_t(x)) * 4 + size_t(c)];
                    const int b = plain.rgba[(size_t(py) * size_t(plain.width) + size_t(px)) * 4 + size_t(c)];
                    error += std::abs(a - b);
                }
            }
            // Ties go to the smaller shift.
            if (error < bestError - 1e-6 ||
                (std::abs(error - bestError) < 1e-6 &&
                 std::abs(sx) + std::abs(sy) < std::abs(best.x) + std::abs(best.y))) {
                bestError = error;
                best = {sx, sy};
            }
        }
    }
    return best;
}

TEST_F(WindowSmokeTest, TheBoostsColourFringeIsAFewPixelsAtTheEdgesAndNoneInTheMiddle) {
    buildBarWall(tw.world());
    const engine::PixelImage plain = drawFrames(2);
    auto* volume = tw.make("Effects")->addComponent<engine::PostProcessVolume>();
    volume->profile = engine::PostProcessProfile::withAllEffects();
    volume->profile->chromaticAberration->intensity = 1.0f; // what the boost sets
    const engine::PixelImage fringed = drawFrames(2);
    ASSERT_EQ(plain.width, fringed.width);
    // The wall fills the view with edges, in the corners as in the middle.
    ASSERT_GT(luminance(plain, 8, 8, 72, 72).variance, 1000.0);
    ASSERT_GT(luminance(plain, plain.width / 2 - 32, plain.height / 2 - 32, plain.width / 2 + 32,
                        plain.height / 2 + 32)
                  .variance,
              1000.0);
    const int w = plain.width, h = plain.height;
    struct Patch {
        const char* where;
        int x, y;
        int least, most; ///< pixels the red channel may move there, |x| + |y|
    };
    // A fringe that reads as a lens's is a few pixels at the corners; the old full split was
    // several tens.
    for (const Patch p : {Patch{"top left", 8, 8, 1, 10},
                          {"bottom right", w - 72, h - 72, 1, 10},
                          {"middle", w / 2 - 32, h / 2 - 32, 0, 0}}) {
        SCOPED_TRACE(p.where);
        const glm::ivec2 red = channelShift(plain, fringed, 0, p.x, p.y, 64, 40);
        const glm::ivec2 green = channelShift(plain, fringed, 1, p.x, p.y, 64, 4);
        EXPECT_EQ(green, glm::ivec2(0, 0)) << "green stays where it is";
        const int moved = std::abs(red.x) + std::abs(red.y);
        EXPECT_GE(moved, p.least) << red.x << "," << red.y;
        EXPECT_LE(moved, p.most) << red.x << "," << red.y;
    }
}

TEST_F(WindowSmokeTest, AnImageIsDrawnTurnedByItsRotationAboutItsCentre) {
    render_test::buildDemoScene(tw.world());
    // A tall green bar in the middle of the screen, over the sky.
    engine::Canvas* canvas = engine::makeCanvas(tw.world(), "Turned", 50);
    engine::Image* bar = engine::makePanel(tw.world(), canvas, "Bar", {620, 210, 40, 300}, {0, 1, 0, 1});
    const engine::Vec2 centre = bar->rect().center();
    const auto greenAt = [&](const engine::PixelImage& img, engine::Vec2 offset) {
        const engine::Vec2 p = engine::Canvas::canvasToScreen(centre + offset);
        const Vec4 c = pixel(img, int(p.x), int(p.y));
        return c.y > 0.8f && c.x < 0.3f && c.z < 0.3f;
    };
    struct Case {
        float rotation;
        engine::Vec2 armEnd; ///< a point the turned bar covers, from its centre
        engine::Vec2 bare;   ///< a point it leaves
    };
    for (const Case& k :
         {Case{0, {0, 120}, {120, 0}}, Case{90, {120, 0}, {0, 120}}, Case{-90, {-120, 0}, {0, -120}},
          Case{45, {-85, 85}, {85, 85}}, Case{-45, {85, 85}, {-85, 85}}}) {
        SCOPED_TRACE(k.rotation);
        bar->rotation = k.rotation;
        const engine::PixelImage img = drawFrames(1);
        EXPECT_TRUE(greenAt(img, {0, 0}));
        EXPECT_TRUE(greenAt(img, k.armEnd)) << "the bar reaches there turned";
        EXPECT_TRUE(greenAt(img, -k.armEnd)) << "and as far on the other side";
        EXPECT_FALSE(greenAt(img, k.bare)) << "and not where it no longer lies";
        EXPECT_EQ(bar->rect().w, 40.0f) << "its layout rect stays unturned";
    }
}

} // namespace
