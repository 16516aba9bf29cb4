// Colliders: shapes as rays see them, enabling and disabling, compound bodies, triangle meshes, and
// the loose-bottle case (a rigid body and a convex mesh collider added while the game runs).
#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

class ColliderTest : public PhysicsFixture {};

/// A wedge ramp rising from y = 0 at z = 0 to `height` at z = `length`, `width` wide, as two
/// triangles of slope plus its vertical back face.
std::shared_ptr<CollisionMesh> wedge(float width, float length, float height) {
    auto mesh = std::make_shared<CollisionMesh>();
    // Half the width goes to each side of x = 0, so a width of 6 runs from x = -3 to 3.
    const float w = width * 0.5f;
    mesh->vertices = {{-w, 0, 0},          {w, 0, 0},       {-w, height, length},
                      {w, height, length}, {-w, 0, length}, {w, 0, length}};
    // Each triangle is wound so that its right-hand normal points out of the wedge: 0, 2, 1 gives
    // one leaning up and towards -z, and 2, 4, 3 gives +z for the back. There is no underside and
    // there are no side walls, so this is a surface and not a closed solid.
    mesh->indices = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
    return mesh;
}

// Each case puts one static collider on a fresh object and sends the same ray at it. The ray
// starts 10 m from the origin, so a wrong size, offset or scale shows up directly as a wrong
// distance.
TEST_F(ColliderTest, RaysSeeEachShapeWhereItIs) {
    struct Case {
        const char* name;
        // Sets up the shape and adds no Rigidbody, which is why the hit's rigidbody has to be null
        // below.
        std::function<void(GameObject*)> add;
        float expectedDistance; // ray from x = -10 along +X, shape centred at the origin
    };
    const Case cases[] = {
        {"box",
         [](GameObject* o) {
             o->addComponent<BoxCollider>()->setSize({2.0f, 1.0f, 1.0f});
         },
         9.0f},
        {"scaled box",
         [](GameObject* o) {
             o->transform().setLocalScale({3.0f, 1.0f, 1.0f});
             // The box keeps its default 1 m size; scaled by 3 it reaches 1.5 m towards the ray,
             // and 10 - 1.5 = 8.5.
             o->addComponent<BoxCollider>();
         },
         8.5f},
        {"offset box",
         [](GameObject* o) {
             auto* b = o->addComponent<BoxCollider>();
             // The near face is half a metre in front of the shifted centre, at x = -2.5, so the
             // ray travels 7.5 m.
             b->setCenter({-2.0f, 0.0f, 0.0f});
         },
         7.5f},
        {"sphere", [](GameObject* o) { o->addComponent<SphereCollider>()->setRadius(1.5f); }, 8.5f},
        {"capsule along x",
         [](GameObject* o) {
             auto* c = o->addComponent<CapsuleCollider>();
             c->setRadius(0.5f);
             // The height includes the round caps: 4 m from tip to tip reaches x = -2 and gives 8.
             // If the 0.5 m caps came on top of it, the ray would stop at 7.5.
             c->setHeight(4.0f);
             c->setDirection(CapsuleCollider::Axis::X);
         },
         8.0f},
        {"convex mesh",
         [](GameObject* o) {
             auto* m = o->addComponent<MeshCollider>();
             m->setConvex(true);
             // A convex collider is the hull of its points, so the eight corners are enough and
             // the index list stays empty.
             m->setMesh({{-1, -1, -1},
                         {1, -1, -1},
                         {-1, 1, -1},
                         {1, 1, -1},
                         {-1, -1, 1},
                         {1, -1, 1},
                         {-1, 1, 1},
                         {1, 1, 1}},
                        {});
         },
         9.0f},
        {"triangle mesh",
         [](GameObject* o) {
             // A vertical wall at x = -1 facing the ray.
             o->addComponent<MeshCollider>()->setMesh({{-1, -5, -5}, {-1, 5, -5}, {-1, -5, 5}, {-1, 5, 5}},
                                                      {0, 1, 2, 2, 1, 3});
         },
         9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = tw.make(c.name);
        c.add(o);
        RaycastHit hit;
        // No step runs between adding the collider and this ray, so a new shape has to be visible
        // to queries at once.
        ASSERT_TRUE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
        EXPECT_NEAR(hit.distance, c.expectedDistance, 0.05f);
        EXPECT_EQ(hit.gameObject(), o);
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        // Destruction is completed at the end of a frame, so a step follows. Without it the old
        // shape could still stand in the way of the next case's ray.
        world().destroy(o);
        tw.step(1);
    }
}

TEST_F(ColliderTest, RaysMissPastTheirLengthAndSkipTriggersAndTheIgnoredBody) {
    GameObject* wall = tw.make("Wall");
    wall->transform().setPosition({5.0f, 0.0f, 0.0f});
    wall->addComponent<BoxCollider>();
    GameObject* volume = triggerBox("Volume", {2.0f, 0.0f, 0.0f}, Vec3(1.0f));
    GameObject* self = box("Self", {0.0f, 0.0f, 0.0f});
    // A kinematic body still counts as a body, so the hit below has to name it.
    self->getComponent<Rigidbody>()->setKinematic(true);

    RaycastHit hit;
    // The ray ends at x = -5, well short of the nearest face of "Self" at x = -0.5.
    EXPECT_FALSE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 5.0f, hit));
    // A zero direction is a miss, even though this ray starts inside "Self".
    EXPECT_FALSE(physics.raycast({0.0f, 0.0f, 0.0f}, Vec3(0.0f), 50.0f, hit));
    ASSERT_TRUE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
    EXPECT_EQ(hit.gameObject(), self);
    EXPECT_EQ(hit.rigidbody, self->getComponent<Rigidbody>());
    // With "Self" ignored the next thing along the ray is the trigger at x = 2, but triggers are
    // left out by default, so the wall behind it is hit.
    ASSERT_TRUE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit, self));
    EXPECT_EQ(hit.gameObject(), wall);
    // The last argument lets triggers count, and the volume is nearer than the wall.
    ASSERT_TRUE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit, self, true));
    EXPECT_EQ(hit.gameObject(), volume);
}

TEST_F(ColliderTest, DisabledCollidersLeaveAndComeBack) {
    GameObject* wall = tw.make("Wall");
    auto* box = wall->addComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_TRUE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
    box->setEnabled(false);
    // Again no step in between: switching a collider off or on has to show in the very next query.
    EXPECT_FALSE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
    box->setEnabled(true);
    EXPECT_TRUE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
    wall->setActive(false);
    EXPECT_FALSE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
    // The wall is the only collider in this test, so hiding its object has to bring the count to
    // zero and not just hide the shape from rays.
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(ColliderTest, MovingAStaticColliderMovesItsShape) {
    GameObject* wall = tw.make("Wall");
    wall->addComponent<BoxCollider>();
    tw.step(1);
    wall->transform().setPosition({0.0f, 0.0f, 20.0f});
    // A static collider has no body to carry it, so this step is what brings the moved transform
    // into the physics world before the rays are cast.
    tw.step(1);
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
    EXPECT_TRUE(physics.raycast({-10.0f, 0.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
}

TEST_F(ColliderTest, CollidersOnChildrenOfABodyMakeOneCompoundBody) {
    ground();
    GameObject* root = nullptr;
    GameObject* wing = nullptr;
    tw.build([&] {
        root = tw.make("Plane");
        root->transform().setPosition({0.0f, 5.0f, 0.0f});
        root->addComponent<Rigidbody>()->setMass(10.0f);
        root->addComponent<BoxCollider>()->setSize({1.0f, 1.0f, 4.0f});
        wing = tw.make("Wing", root);
        wing->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        wing->addComponent<BoxCollider>()->setSize({6.0f, 0.2f, 1.0f});
    });
    // The root's box reaches 0.5 m below its centre and the wing only 0.1 m, so the body comes to
    // rest at y = 0.5 with the wing 0.4 m clear of the ground.
    tw.step(120);
    // Resting on the body's own box; the wing sits on it, not on the ground.
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);
    // The wing gets no body of its own, and the static ground is not counted.
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_EQ(wing->getComponent<BoxCollider>()->attachedBody(), root);
    RaycastHit hit;
    // At x = 2.5 only the wing lies below: the root's box ends at 0.5 and the wing at 3. The hit
    // names the collider's own object but the Rigidbody of its parent.
    ASSERT_TRUE(physics.raycast({2.5f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
    EXPECT_EQ(hit.gameObject(), wing);
    EXPECT_EQ(hit.rigidbody, root->getComponent<Rigidbody>());

    // Taking the body away leaves both colliders where they are, static.
    world().destroy(root->getComponent<Rigidbody>());
    tw.step(1);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(wing->getComponent<BoxCollider>()->attachedBody(), nullptr);
    ASSERT_TRUE(physics.raycast({2.5f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f, hit));
    EXPECT_EQ(hit.gameObject(), wing);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(ColliderTest, ABallRollsDownATriangleMeshRampWithoutFallingThrough) {
    ground();
    GameObject* ramp = tw.make("Ramp");
    ramp->addComponent<MeshCollider>()->setMesh(wedge(6.0f, 10.0f, 3.0f));
    GameObject* ball = nullptr;
    tw.build([&] {
        ball = tw.make("Ball");
        ball->transform().setPosition({0.0f, 6.0f, 8.0f});
        ball->addComponent<SphereCollider>()->setRadius(0.3f);
        ball->addComponent<Rigidbody>();
    });
    // Starts far above any real value; the ball begins over the ramp at z = 8, so the first step
    // already replaces it.
    float lowestClearance = 1e9f;
    for (int i = 0; i < 300; ++i) {
        tw.step(1);
        const Vec3 p = ball->transform().position();
        // Close to the ends of the ramp, and beyond them, the plane below no longer describes what
        // the ball rests on.
        if (p.z > 0.2f && p.z < 9.8f) {
            const float surface = 3.0f * p.z / 10.0f;
            lowestClearance = std::min(lowestClearance, p.y - surface);
        }
    }
    // A ball of radius 0.3 touching this slope has its centre about 0.31 m above it, measured
    // vertically, so 0.2 allows for a little give but not for sinking through.
    EXPECT_GT(lowestClearance, 0.2f);                         // never sank into the slope
    EXPECT_LT(ball->transform().position().z, 0.0f);          // rolled off the low end
    EXPECT_NEAR(ball->transform().position().y, 0.3f, 0.05f); // onto the ground
}

TEST_F(ColliderTest, TheLooseBottleBecomesAPhysicalObjectWhileTheGameRuns) {
    ground();
    GameObject* bottle = tw.make("Bottle");
    bottle->transform().setPosition({0.0f, 3.0f, 0.0f});
    bottle->addComponent<BoxCollider>()->setSize({0.3f, 0.8f, 0.3f});
    tw.step(30);
    EXPECT_EQ(bottle->transform().position().y, 3.0f); // a fixed prop

    // What the car's trigger handler does, here in a frame call: a body and a convex mesh collider
    // are added, and the box is switched off.
    bottle->addComponent<Rigidbody>()->setMass(0.5f);
    // The hull is never given a mesh. Its rest height shows where the shape came from: the box is
    // 0.8 m tall and rests at 0.4, while a 1 m cube would rest at 0.5.
    auto* hull = bottle->addComponent<MeshCollider>();
    hull->setConvex(true);
    bottle->getComponent<BoxCollider>()->setEnabled(false);
    tw.step(120);
    // It fell and rests on the hull of its old box (0.4 m down to its lowest corner).
    EXPECT_NEAR(bottle->transform().position().y, 0.4f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
    // Compares the collider and not the object, because the disabled box sits on the same bottle
    // and the object alone would not tell them apart.
    EXPECT_EQ(hit.collider, hull);
    EXPECT_EQ(physics.colliderCount(), 2u); // ground and hull; the disabled box left
}

TEST_F(ColliderTest, ChangesWhileRunningTakeEffect) {
    GameObject* g = ground();
    GameObject* crate = box("Crate", {0.0f, 3.0f, 0.0f});
    tw.step(120);
    ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    // Grown, the crate stands taller on its larger box.
    crate->getComponent<BoxCollider>()->setSize({2.0f, 2.0f, 2.0f});
    // The centre is still at 0.5 when the box grows to a half height of 1, so the crate starts
    // half a metre deep in the ground and has to be pushed out of it.
    tw.step(120);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.05f);
    // The ground made a trigger stops holding anything up.
    g->getComponent<BoxCollider>()->isTrigger = true;
    tw.step(60);
    EXPECT_LT(crate->transform().position().y, -1.0f);
}

TEST_F(ColliderTest, AnInvalidMeshIsRefusedAndTheOldOneKept) {
    GameObject* o = tw.make("Rock");
    auto* m = o->addComponent<MeshCollider>();
    m->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // Holds the mesh pointer itself, so the checks below prove that the same mesh object stays in
    // use and not merely an equal one.
    const auto kept = m->mesh();
    m->setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    EXPECT_EQ(m->mesh(), kept);
    EXPECT_TRUE(logContains("indices outside its 2 vertices"));
    // Both indices are in range here; the list is refused because two indices do not make a
    // triangle.
    m->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1});
    EXPECT_EQ(m->mesh(), kept);
}

TEST_F(ColliderTest, AMeshColliderWithoutAMeshAsksTheMeshSource) {
    MeshCollider::setMeshSource([](const GameObject& o) -> std::shared_ptr<const CollisionMesh> {
        // Returning null for other names sends "Bare" down the fallback path, while "Drawn" gets a
        // cube reaching 2 m each way.
        if (o.name() != "Drawn") {
            return nullptr;
        }
        auto mesh = std::make_shared<CollisionMesh>();
        mesh->vertices = {{-2, -2, -2}, {2, -2, -2}, {-2, 2, -2}, {2, 2, -2},
                          {-2, -2, 2},  {2, -2, 2},  {-2, 2, 2},  {2, 2, 2}};
        return mesh;
    });
    GameObject* drawn = tw.make("Drawn");
    drawn->addComponent<MeshCollider>()->setConvex(true);
    GameObject* bare = tw.make("Bare");
    // Ten metres apart in z, so that each ray can meet only one of the two shapes.
    bare->transform().setPosition({0.0f, 0.0f, 10.0f});
    bare->addComponent<MeshCollider>()->setConvex(true);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({-10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 0.05f);
    ASSERT_TRUE(physics.raycast({-10.0f, 0.0f, 10.0f}, {1.0f, 0.0f, 0.0f}, 50.0f, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 0.05f); // the 1 m cube stand-in
    EXPECT_TRUE(logContains("mesh collider on 'Bare' has no mesh"));
    // The source is static and shared by all mesh colliders, so it must be cleared or later tests
    // would still call this lambda.
    MeshCollider::setMeshSource(nullptr);
}

} // namespace
