// The procedural shapes: sizes, counts, and above all that every face points outwards, since the
// renderer culls back faces and a flipped triangle would vanish.
#include "engine/render/Mesh.h"
#include "engine/core/Log.h"
#include "engine/render/CarModel.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using engine::Mesh;
using engine::Vec3;

// For a convex shape: no vertex lies in front of any triangle (so each winds outwards), and the
// stored normals agree with the winding.
void expectOutward(const Mesh& m) {
    // Validation comes first because the loops below index the arrays unchecked and step in
    // threes. A failed ASSERT leaves only this helper, so the calling test carries on.
    ASSERT_TRUE(m.validate());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]];
        const Vec3 b = m.vertices[m.indices[i + 1]];
        const Vec3 c = m.vertices[m.indices[i + 2]];
        // Normalised so that the dot product below is a distance from the triangle's plane in mesh
        // units, which gives the 1e-3 tolerance a fixed meaning.
        const Vec3 wound = glm::normalize(glm::cross(b - a, c - a));
        // Vertices on the plane itself, such as the triangle's own corners, give about zero and
        // pass. A dent in the shape would fail here even with correct winding, which is why only
        // convex meshes belong in this helper.
        for (const Vec3& v : m.vertices) {
            ASSERT_LE(glm::dot(wound, v - a), 1e-3f) << m.name << " triangle " << i / 3 << " winds inwards";
        }
        for (size_t k = 0; k < 3; ++k) {
            // Only the same side is asked for, not equality, so smoothed normals that lean away
            // from the flat face still pass.
            const Vec3 n = m.normals[m.indices[i + k]];
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
            ASSERT_GT(glm::dot(n, wound), 0.0f) << m.name << " normal disagrees with the winding";
        }
    }
}

// Checks size and orientation together: the counts catch missing faces, the bounds catch a wrong
// scale or origin, and expectOutward catches flipped triangles.
TEST(MeshTest, ShapesHaveTheirCountsBoundsAndOutwardFaces) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        size_t vertices;
        size_t indices;
        Vec3 lo;
        Vec3 hi;
    };
    // Corners are not shared between faces, so the box has 6 x 4 vertices and 6 x 6 indices. A
    // cylinder has 4 vertices per side segment plus 3 for each of its two cap triangles: 64 + 96 =
    // 160 for 16 segments. Asking for 1 segment gives 3, a prism with corners at x 1 and -0.5 and
    // z up to sin 120, about 0.87. The wedge has three rectangles and two triangles, 12 + 6
    // vertices, and stands on y 0 where the others are centred.
    const Case cases[] = {
        {Mesh::box({2, 4, 6}), 24, 36, {-1, -2, -3}, {1, 2, 3}},
        {Mesh::cylinder(0.5f, 2.0f, 16),
         16 * 4 + 16 * 6,
         16 * 6 + 16 * 6,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {Mesh::cylinder(1.0f, 1.0f, 1),
         3 * 4 + 3 * 6,
         3 * 6 + 3 * 6,
         {-0.5f, -0.5f, -0.87f},
         {1, 0.5f, 0.87f}},
        {Mesh::wedge({4, 1, 6}), 18, 24, {-2, 0, -3}, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh->name);
        EXPECT_EQ(c.mesh->vertices.size(), c.vertices);
        EXPECT_EQ(c.mesh->indices.size(), c.indices);
        // The 0.01 slack covers the rounded 0.87 in the table.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(c.mesh->boundsMin()[axis], c.lo[axis], 0.01f);
            EXPECT_NEAR(c.mesh->boundsMax()[axis], c.hi[axis], 0.01f);
        }
        expectOutward(*c.mesh);
    }
}

// Four divisions give 5 x 5 vertices and 16 cells of two triangles. The plane is flat, with no
// inside to test against, so the sign of each triangle's upward component is checked instead of
// calling expectOutward.
TEST(MeshTest, PlaneIsAGridFacingUp) {
    auto plane = Mesh::plane({10, 20}, 4);
    EXPECT_EQ(plane->vertices.size(), 25u);
    EXPECT_EQ(plane->indices.size(), 4u * 4u * 6u);
    ASSERT_TRUE(plane->validate());
    for (size_t i = 0; i < plane->indices.size(); i += 3) {
        const Vec3 a = plane->vertices[plane->indices[i]];
        const Vec3 n = glm::cross(plane->vertices[plane->indices[i + 1]] - a,
                                  plane->vertices[plane->indices[i + 2]] - a);
        EXPECT_GT(n.y, 0.0f);
    }
    // The second size is the full depth, centred on the origin: 20 reaches z 10.
    EXPECT_FLOAT_EQ(plane->boundsMax().z, 10.0f);
    EXPECT_EQ(Mesh::plane({1, 1}, 0)->vertices.size(), 4u) << "divisions below 1 become 1";
}

// Scaling x by -1 reverses the turning direction of every triangle, so append has to reverse the
// index order as well. Copying the indices unchanged would leave the whole box inside out and fail
// the helper's first check.
TEST(MeshTest, AppendingThroughAMirrorKeepsFacesOutward) {
    Mesh m;
    m.name = "mirrored";
    m.append(*Mesh::box(), glm::scale(engine::Mat4(1.0f), Vec3(-1, 1, 1)));
    expectOutward(m);
}

TEST(MeshTest, ValidateRejectsBrokenArraysWithALogLine) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*breakIt)(Mesh&);
    };
    // Each entry pairs a fragment of the expected log line with the damage that should cause it. A
    // box has 24 vertices and 36 indices, so index 99 is out of range, 35 indices do not divide by
    // 3, and a sub-mesh of 12 from index 30 would end at 42.
    for (auto [what, breakIt] : {Case{"index past", [](Mesh& m) { m.indices[4] = 99; }},
                                 Case{"normal count", [](Mesh& m) { m.normals.pop_back(); }},
                                 Case{"whole triangles", [](Mesh& m) { m.indices.pop_back(); }},
                                 Case{"sub-mesh outside", [](Mesh& m) {
                                          m.subMeshes.push_back({30, 12});
                                      }}}) {
        SCOPED_TRACE(what);
        // The damage is done in place, so the box is asked for inside the loop.
        auto m = Mesh::box();
        breakIt(*m);
        // Without this a line logged by an earlier case could satisfy the check.
        engine::clearLogLines();
        EXPECT_FALSE(m->validate());
        EXPECT_TRUE(engine::logContains(what));
    }
}

TEST(CarModelTest, BodyHasFourMaterialSlotsCoveringEveryTriangle) {
    const engine::CarModel& car = engine::CarModel::standard();
    ASSERT_TRUE(car.body->validate());
    ASSERT_EQ(car.body->subMeshCount(), size_t(engine::CarModel::SlotCount));
    // Runs along the index array: each slot must start where the one before ended, and the total
    // must equal the index count. Together these rule out gaps, overlaps and unpainted triangles.
    uint32_t next = 0;
    for (size_t s = 0; s < car.body->subMeshCount(); ++s) {
        EXPECT_EQ(car.body->subMesh(s).firstIndex, next);
        EXPECT_GT(car.body->subMesh(s).indexCount, 0u);
        next += car.body->subMesh(s).indexCount;
    }
    EXPECT_EQ(next, car.body->indices.size());
    // A car's proportions: longer than wide, wider than tall, standing on the ground.
    const Vec3 size = car.body->boundsMax() - car.body->boundsMin();
    EXPECT_GT(size.z, 3.5f);
    EXPECT_GT(size.z, size.x * 2.0f);
    EXPECT_GT(size.x, size.y);
    EXPECT_GT(car.body->boundsMin().y, 0.1f);
    for (const Vec3& w : car.wheelPositions) {
        // A wheel's centre stands exactly one radius above y 0.
        EXPECT_NEAR(w.y, car.wheelRadius, 1e-5f) << "wheels touch the ground";
        EXPECT_LT(std::abs(w.z), size.z * 0.5f);
    }
    // Compares the mesh pointers, so an equal copy would not do.
    EXPECT_EQ(engine::makeCarBody(), car.body);
}

// Cars A and B get the same red material and C a blue one, so a repaint through A has to reach B
// and leave C alone.
TEST(CarModelTest, BuiltCarsShareEverythingButTheirPaint) {
    testing_support::TestWorld tw;
    const engine::CarModel& car = engine::CarModel::standard();
    auto red = engine::Material::create("Red", {1, 0, 0, 1});
    auto blue = engine::Material::create("Blue", {0, 0, 1, 1});
    engine::GameObject* a = tw.make("A");
    engine::GameObject* b = tw.make("B");
    engine::GameObject* c = tw.make("C");
    car.build(tw.world(), a, red);
    car.build(tw.world(), b, red);
    car.build(tw.world(), c, blue);
    auto* bodyA = a->findChild("Body")->getComponent<engine::MeshRenderer>();
    auto* bodyB = b->findChild("Body")->getComponent<engine::MeshRenderer>();
    auto* bodyC = c->findChild("Body")->getComponent<engine::MeshRenderer>();
    ASSERT_EQ(bodyA->materials.size(), 4u);
    // Slot 1 is the same material object on cars of different paint.
    EXPECT_EQ(bodyA->materials[1], bodyC->materials[1]);
    for (const char* wheel : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
        ASSERT_NE(a->findChild(wheel), nullptr) << wheel;
    }
    // Painting the shared material (as the garage does) repaints every car that uses it.
    bodyA->setColor({0, 1, 0, 1});
    EXPECT_EQ(bodyB->color(), engine::Vec4(0, 1, 0, 1));
    EXPECT_EQ(bodyC->color(), engine::Vec4(0, 0, 1, 1));
}

TEST(MeshRendererTest, MaterialsByNameAreLookedUpAndUnknownNamesChangeNothing) {
    testing_support::TestWorld tw;
    auto chrome = engine::Material::create("Chrome");
    auto rubber = engine::Material::create("Rubber");
    auto* r = tw.make("Wheel")->addComponent<engine::MeshRenderer>(Mesh::box(), chrome);
    // The space after the comma is dropped, as the names read back without it show.
    r->setMaterialNames("Rubber, Chrome");
    ASSERT_EQ(r->materials.size(), 2u);
    EXPECT_EQ(r->materials[0], rubber);
    EXPECT_EQ(r->materialNames(), "Rubber,Chrome");
    engine::clearLogLines();
    // One unknown name refuses the whole list, even though Rubber is known: both earlier materials
    // stay.
    r->setMaterialNames("Rubber,Unobtainium");
    EXPECT_TRUE(engine::logContains("Unobtainium"));
    EXPECT_EQ(r->materials.size(), 2u);
    // With no material to colour, setColor logs and returns.
    auto* bare = tw.make("Bare")->addComponent<engine::MeshRenderer>();
    bare->setColor({1, 1, 1, 1});
    EXPECT_TRUE(engine::logContains("no material"));
}

} // namespace
