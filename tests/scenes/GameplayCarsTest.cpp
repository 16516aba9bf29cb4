// The main game's five cars: each drives in its own body (a hatchback, a saloon, a coupe, an SUV
// and a racer), the car shop shows each in the body it drives with, and the new bodies change
// only the look: the masses, the body boxes the physics pushes and the wheels stay as they were.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CarModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/CarController.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using engine::CarBodyStyle;
using engine::Vec3;

struct Car {
    CarBodyStyle body;
    float mass;
    Vec3 bodyScale; ///< the shop's proportions of each car, on top of its shape
};

/// The five cars in the shop's order.
constexpr std::array<Car, 5> kCars{{
    {CarBodyStyle::Hatchback, 1100.0f, {0.92f, 0.96f, 0.86f}},
    {CarBodyStyle::Saloon, 1250.0f, {1.0f, 1.0f, 1.0f}},
    {CarBodyStyle::Coupe, 1200.0f, {1.0f, 0.86f, 1.05f}},
    {CarBodyStyle::Suv, 1450.0f, {1.06f, 1.12f, 1.06f}},
    {CarBodyStyle::Racer, 1150.0f, {1.06f, 0.78f, 1.14f}},
}};

TEST(GameplayCars, EachCarDrivesInItsOwnBodyWithItsPhysicsAsBefore) {
    testing_support::GameSession g;
    ASSERT_TRUE(g.play("pref set int mode 1\nload Gameplay\nframes 2\n"));
    for (size_t k = 0; k < kCars.size(); ++k) {
        const std::string name = "police_cars/PlayerCar" + std::to_string(k);
        SCOPED_TRACE(name);
        engine::GameObject* car = g.world().findByPath(name);
        ASSERT_NE(car, nullptr);
        engine::GameObject* body = car->findChild("Body");
        ASSERT_NE(body, nullptr);
        auto* drawn = body->getComponent<engine::MeshRenderer>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->mesh, engine::carBody(kCars[k].body));
        ASSERT_GE(drawn->materials.size(), 1u);
        EXPECT_EQ(drawn->materials[0]->name, "Player paint") << "the garage's colour is on the body";
        EXPECT_EQ(body->transform().localScale(), kCars[k].bodyScale);
        EXPECT_EQ(body->transform().localPosition(), Vec3(0.0f, -0.29f - 0.34f, 0.0f));

        auto* rb = car->getComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->mass(), kCars[k].mass);
        // One box for the whole car, the same for all five; nothing the look added collides.
        EXPECT_EQ(car->getComponentsInChildren<engine::PhysicsCollider>(true).size(), 1u);
        auto* box = car->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size(), Vec3(1.8f, 1.3f, 4.2f));
        EXPECT_EQ(box->center(), Vec3(0.0f, 0.3f, 0.0f));
        auto* controller = car->getComponent<engine::CarController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->wheelRadius, 0.34f);
        EXPECT_EQ(controller->suspensionRestLength, 0.3f);
        EXPECT_EQ(controller->suspensionStiffness, 30.0f);
        const std::array<Vec3, 4> wheels{Vec3(-0.78f, -0.29f, 1.3f), Vec3(0.78f, -0.29f, 1.3f),
                                         Vec3(-0.78f, -0.29f, -1.3f), Vec3(0.78f, -0.29f, -1.3f)};
        for (size_t w = 0; w < 4; ++w) {
            EXPECT_EQ(controller->wheelPositions[w], wheels[w]) << "wheel " << w;
        }
    }
}

TEST(GameplayCars, TheShopShowsEachCarInTheBodyItDrives) {
    testing_support::GameSession g;
    ASSERT_TRUE(g.play("load MainMenu\nframes 2\n"));
    for (size_t k = 0; k < kCars.size(); ++k) {
        SCOPED_TRACE("car " + std::to_string(k));
        engine::GameObject* body =
            g.world().findByPath("Showroom/Turntable/Car" + std::to_string(k) + "/Body");
        ASSERT_NE(body, nullptr);
        auto* drawn = body->getComponent<engine::MeshRenderer>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->mesh, engine::carBody(kCars[k].body));
        EXPECT_EQ(drawn->materials[0]->name, "Showroom paint");
    }
}

} // namespace
