/*
 * Sets up small menu scenes in a test world and checks a button's pressed look, link opening, and
 * the hand-over of the menu camera between its parked pose and its orbit. The camera tests share
 * OrbitScene, where showing the shop object starts the orbit and hiding it parks the camera again.
 * Calls such as setActive and pointerDown are checked straight away, while anything that depends
 * on the orbit's per-frame update needs a step of the world first.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/menus/MenuOrbitCamera.h"
#include "game/menus/buttonsanim.h"
#include "game/menus/camerascrolling.h"
#include "game/menus/openlink.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ref;
using engine::Vec3;
using testing_support::TestWorld;

TEST(buttonsanim, ShowsThePressedPictureOnlyWhileAPointerHoldsTheButton) {
    TestWorld w;
    engine::UiSystem& ui = engine::UiSystem::install(w.world());
    Ref<engine::Button> button;
    Ref<engine::GameObject> pressed;
    w.build([&] {
        engine::Canvas* canvas = engine::makeCanvas(w.world(), "Canvas");
        button = engine::makeButton(w.world(), canvas, "Play", {100, 100, 200, 80}, "", {0, 0.5f, 1, 1});
        pressed = &engine::makePanel(w.world(), button.get(), "Pressed", {0, 0, 200, 80}, {0, 0.3f, 0.7f, 1})
                       ->gameObject();
        // Hidden at the start, as the button's own Image is the normal look. The component is
        // handed no reference to this picture and has to find it from the button.
        pressed->setActive(false);
        auto* anim = button->gameObject().addComponent<game::buttonsanim>();
        button->onPointerDown.addListener([anim] { anim->mousedown(); });
        button->onPointerUp.addListener([anim] { anim->mousup(); });
    });
    w.step();
    auto* image = button->gameObject().getComponent<engine::Image>();

    // The button covers x 100 to 300 and y 100 to 180, so this point is its centre.
    ui.pointerDown(1, {200, 140});
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(pressed->activeSelf());
    ui.pointerUp(1, {600, 600}); // lifted elsewhere: no click, but the look comes back
    EXPECT_TRUE(image->enabled());
    EXPECT_FALSE(pressed->activeSelf());
}

TEST(buttonsanim, AButtonWithoutAPressedPictureIsReportedAndKeepsWorking) {
    TestWorld w;
    auto* o = w.make("Bare");
    auto* image = o->addComponent<engine::Image>();
    auto* anim = o->addComponent<game::buttonsanim>();
    // No frame is stepped first, so the fallback must work without one.
    anim->mousedown();
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(engine::logContains("has no pressed picture"));
    anim->mousup();
    EXPECT_TRUE(image->enabled());
}

TEST(openlink, OpensWhatTheDeviceAcceptsAndNothingElse) {
    TestWorld w;
    auto* link = w.make("Link")->addComponent<game::openlink>();
    link->open1link("https://tarmacgames.example/more");
    link->open1link("javascript:alert(1)");
    link->open1link("");
    // ASSERT ends the test here if nothing was opened, because the next check indexes the list.
    ASSERT_EQ(w.device().openedUrls().size(), 1u);
    EXPECT_EQ(w.device().openedUrls()[0], "https://tarmacgames.example/more");
}

namespace {

struct OrbitScene {
    Ref<engine::GameObject> camera, table, shop;
    Ref<game::MenuOrbitCamera> orbit;
    explicit OrbitScene(TestWorld& w) {
        w.build([&] {
            table = w.make("Turntable");
            table->transform().setPosition({-2.9f, 0.0f, 0.6f});
            camera = w.make("MenuCamera");
            camera->transform().setPosition(game::camerascrolling::kParkedPosition);
            camera->transform().setEulerAngles(game::camerascrolling::kParkedEuler);
            orbit = camera->addComponent<game::MenuOrbitCamera>();
            orbit->target = table.get();
            // With no idle drift, the view turns only by a drag or by a direct change of yaw, so
            // angles can be compared closely.
            orbit->idleSpin = 0.0f;
            orbit->setEnabled(false);
            shop = w.make("CarShop");
            // Switched off before the component is added, so that showing the shop later is what
            // enables it, with maincameraa already set.
            shop->setActive(false);
            shop->addComponent<game::camerascrolling>()->maincameraa = camera.get();
        });
    }
    // Distance to the point the camera circles, which is the table's position shifted by the
    // orbit's own offset.
    float distanceToTable() const {
        return glm::length(camera->transform().position() -
                           (table->transform().position() + orbit->targetOffset));
    }
};

} // namespace

TEST(camerascrolling, TheOrbitRunsOnlyWhileItsScreenIsShownAndTheCameraIsParkedAfter) {
    TestWorld w;
    OrbitScene s(w);
    w.step();
    EXPECT_FALSE(s.orbit->enabled());

    s.shop->setActive(true);
    EXPECT_TRUE(s.orbit->enabled());
    // Taking over from the parked pose does not make the view jump.
    const Vec3 before = s.camera->transform().position();
    w.step();
    EXPECT_LT(glm::length(s.camera->transform().position() - before), 1e-3f);

    // A quarter turn moves the camera by about 1.41 times its horizontal radius, so any radius
    // above 0.71 passes the check for more than 1 unit.
    s.orbit->yaw += 90.0f;
    w.step();
    EXPECT_GT(glm::length(s.camera->transform().position() - before), 1.0f);

    s.shop->setActive(false);
    // Both the switch-off and the return to the parked pose happen inside setActive; no step comes
    // between.
    EXPECT_FALSE(s.orbit->enabled());
    EXPECT_LT(glm::length(s.camera->transform().position() - game::camerascrolling::kParkedPosition), 1e-4f);
    const Vec3 euler = s.camera->transform().eulerAngles();
    // -10.78 and -1.522 read back as angles in 0..360.
    EXPECT_NEAR(euler.x, 11.5f, 1e-3f);
    // That is 349.22 for y and 358.478 for z.
    EXPECT_NEAR(euler.y, 360.0f - 10.78f, 1e-3f);
    EXPECT_NEAR(euler.z, 360.0f - 1.522f, 1e-3f);
}

TEST(MenuOrbitCamera, ADragOnOpenSpaceTurnsTheViewButADragFromAButtonDoesNot) {
    TestWorld w;
    engine::UiSystem::install(w.world());
    OrbitScene s(w);
    w.build([&] {
        engine::Canvas* canvas = engine::makeCanvas(w.world(), "Canvas");
        engine::makeButton(w.world(), canvas, "Buy", {0, 0, 200, 100}, "BUY", {0, 1, 0, 1});
    });
    s.shop->setActive(true);
    w.step();
    const float distance = s.distanceToTable();
    engine::Input& input = engine::Input::current();

    const float yaw0 = s.orbit->yaw;
    // Starts clear of the 200 by 100 button. Each touch event gets its own frame, so the orbit
    // sees the press, the move and the release separately.
    input.touchDown(1, {640, 400});
    w.step();
    input.touchMove(1, {740, 400});
    w.step();
    input.touchUp(1, {740, 400});
    // Two more frames after the release show that the view does not go on turning: the yaw is
    // still exactly the 100 pixels' worth.
    w.step(2);
    EXPECT_NEAR(s.orbit->yaw - yaw0, 100.0f * s.orbit->dragDegreesPerPixel, 1e-3f);
    EXPECT_NEAR(s.distanceToTable(), distance, 1e-3f) << "the camera stays on its circle";

    const float yaw1 = s.orbit->yaw;
    input.touchDown(2, {100, 50}); // on the button
    w.step();
    // The finger leaves the button, whose right edge is at x 200, yet the view must stay still:
    // what counts is where the drag began.
    input.touchMove(2, {400, 50});
    w.step();
    input.touchUp(2, {400, 50});
    w.step(2);
    EXPECT_FLOAT_EQ(s.orbit->yaw, yaw1);
}

TEST(MenuOrbitCamera, NobodyDraggingTheViewDriftsRoundInScaledTime) {
    TestWorld w;
    OrbitScene s(w);
    // Replaces the zero set by the fixture, before the shop is shown.
    s.orbit->idleSpin = 10.0f;
    s.shop->setActive(true);
    w.step();
    const float yaw0 = s.orbit->yaw;
    w.advance(1.0f);
    // 10 degrees a second for one second; the tolerance of 0.2 degrees equals 0.02 s of drift.
    EXPECT_NEAR(s.orbit->yaw - yaw0, 10.0f, 0.2f);
    w->setTimeScale(0.0f);
    const float yaw1 = s.orbit->yaw;
    w.advance(1.0f);
    EXPECT_FLOAT_EQ(s.orbit->yaw, yaw1);
}
