// The chase camera's widening at speed reaches the camera through its lens, on top of the field of
// view that scenes and the boost's zoom set, without either overwriting the other.
#include "game/world/ChaseCameraLens.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/ChaseCamera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

/// A camera rig chasing a body that slides along at the rig's widest speed, with the boost's zoom
/// animation as the driving scene gives it.
struct FastChase {
    engine::Camera* camera = nullptr;
    engine::ChaseCamera* rig = nullptr;
    engine::Animation* zoom = nullptr;

    explicit FastChase(TestWorld& w) {
        w->addSystem(std::make_unique<engine::PhysicsWorld>());
        GameObject* runner = w.make("Runner");
        runner->addComponent<engine::BoxCollider>();
        auto* body = runner->addComponent<engine::Rigidbody>();
        body->useGravity = false;
        GameObject* o = w.make("DriveCamera");
        camera = o->addComponent<engine::Camera>();
        rig = o->addComponent<engine::ChaseCamera>();
        rig->target = runner;
        o->addComponent<game::ChaseCameraLens>();
        zoom = o->addComponent<engine::Animation>();
        zoom->addClip("zoomIn").track(engine::AnimatedProperty::FieldOfView,
                                      engine::AnimationCurve::easeInOut(0.0f, 60.0f, 0.4f, 74.0f));
        zoom->addClip("zoomOut").track(engine::AnimatedProperty::FieldOfView,
                                       engine::AnimationCurve::easeInOut(0.0f, 74.0f, 0.6f, 60.0f));
        zoom->addTransition("zoomIn", "zoomIn");
        zoom->addTransition("zoomOut", "zoomOut");
        w.step(1);
        body->setVelocity({0.0f, 0.0f, rig->fastSpeed});
        w.advance(4.0f); // the speed's effect has settled
    }
    float drawn() const { return camera->drawnFieldOfView(); }
};

} // namespace

TEST(ChaseCameraLens, TheWideningAddsToTheSetViewUpToTheWidest) {
    TestWorld w;
    FastChase f(w);
    const float widening = f.rig->fieldOfViewWidening();
    ASSERT_GT(widening, 0.9f * f.rig->fastFieldOfView);
    auto* lens = f.camera->gameObject().getComponent<game::ChaseCameraLens>();
    struct Case {
        float set;      ///< the view game code set, degrees
        float expected; ///< the view drawn
    };
    for (const Case k : {Case{60.0f, 60.0f + widening}, Case{75.0f, lens->widestView}, Case{90.0f, 90.0f},
                         Case{45.0f, 45.0f + widening}}) {
        SCOPED_TRACE(k.set);
        f.camera->fieldOfView = k.set;
        w.step(1);
        EXPECT_EQ(f.camera->fieldOfView, k.set) << "the set view stays as it was set";
        EXPECT_NEAR(f.drawn(), k.expected, 0.05f);
    }
}

TEST(ChaseCameraLens, TheBoostsZoomAndTheWideningMoveTogetherWithoutAJump) {
    TestWorld w;
    FastChase f(w);
    const float before = f.drawn();
    auto largestStepOver = [&](float seconds) {
        float previous = f.drawn();
        float largest = 0.0f;
        for (int k = 0; k < static_cast<int>(seconds * 60.0f); ++k) {
            w.step(1);
            largest = std::max(largest, std::abs(f.drawn() - previous));
            previous = f.drawn();
        }
        return largest;
    };
    f.zoom->setTrigger("zoomIn");
    EXPECT_LT(largestStepOver(1.0f), 1.5f) << "degrees in one frame while zooming in";
    EXPECT_EQ(f.camera->fieldOfView, 74.0f);
    EXPECT_GE(f.drawn(), 74.0f);
    EXPECT_LE(f.drawn(), 80.0f);
    f.zoom->setTrigger("zoomOut");
    EXPECT_LT(largestStepOver(1.0f), 1.5f) << "degrees in one frame while zooming out";
    EXPECT_NEAR(f.drawn(), before, 0.1f) << "back to the view before the boost";

    // Handed to a cutscene, the view holds its width.
    f.rig->setEnabled(false);
    w.step(1);
    EXPECT_NEAR(f.drawn(), before, 0.1f);
}
