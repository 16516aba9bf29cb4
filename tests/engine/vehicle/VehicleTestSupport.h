#pragma once
// A flat proving ground with a physics world, and helpers to build and drive cars on it.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarPrefab.h"
#include "engine/vehicle/VehicleSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vehicle_test {

/// Writes "enter:<other>", "stay:<other>", "exit:<other>", "hit:<other>" for what it hears.
class EventLog : public engine::Component {
public:
    std::vector<std::string> events;
    std::string lastHitTag;
    void onTriggerEnter(engine::Collider& o) override { events.push_back("enter:" + o.gameObject().name()); }
    void onTriggerStay(engine::Collider& o) override { events.push_back("stay:" + o.gameObject().name()); }
    void onTriggerExit(engine::Collider& o) override { events.push_back("exit:" + o.gameObject().name()); }
    void onCollisionEnter(const engine::Collision& c) override {
        events.push_back("hit:" + c.gameObject->name());
        lastHitTag = c.gameObject->tag();
    }
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) {
            n += x == e ? 1 : 0;
        }
        return n;
    }
};

/// A test world with physics and a 4 km square of flat road whose surface is y = 0.
class VehicleFixture : public ::testing::Test {
protected:
    VehicleFixture() : physics(*tw->addSystem(std::make_unique<engine::PhysicsWorld>())) {
        road = tw.make("Road");
        road->setTag("Road");
        road->transform().setPosition({0.0f, -0.5f, 0.0f});
        road->addComponent<engine::BoxCollider>()->setSize({4000.0f, 1.0f, 4000.0f});
    }

    engine::World& world() { return tw.world(); }

    /// A car standing on the road at `position` (ground level) facing `yawDegrees`.
    engine::CarController* car(const engine::Vec3& position = engine::Vec3(0.0f), float yawDegrees = 0.0f,
                               engine::CarSetup make = {}) {
        engine::GameObject* root = engine::buildCar(world(), make);
        root->transform().setPosition(position + engine::Vec3(0.0f, make.rideHeight(), 0.0f));
        root->transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
        return root->getComponent<engine::CarController>();
    }

    /// Runs steps until `done` or `maxSeconds` of game time pass; returns the seconds taken.
    float runUntil(const std::function<bool()>& done, float maxSeconds) {
        const int maxSteps = static_cast<int>(maxSeconds * 60.0f);
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) {
                return static_cast<float>(i) / 60.0f;
            }
            tw.step(1);
        }
        return maxSeconds;
    }

    /// Full throttle until `kmh`, then inputs cleared.
    void accelerateTo(engine::CarController& c, float kmh) {
        c.throttleInput = 1.0f;
        runUntil([&] { return c.speed() >= kmh; }, 30.0f);
        c.throttleInput = 0.0f;
    }

    /// Heading of the car on the ground in degrees (0 = +Z, 90 = +X).
    static float heading(const engine::CarController& c) {
        const engine::Vec3 f = c.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    /// Angle in degrees between where the car points and where it goes, on the ground.
    static float slipAngle(const engine::CarController& c) {
        const engine::Vec3 v = c.rigidbody()->velocity();
        const engine::Vec3 f = c.transform().forward();
        const float lv = std::hypot(v.x, v.z);
        const float lf = std::hypot(f.x, f.z);
        if (lv < 0.5f || lf < 1e-3f) {
            return 0.0f;
        }
        return glm::degrees(std::acos(std::clamp((v.x * f.x + v.z * f.z) / (lv * lf), -1.0f, 1.0f)));
    }

    testing_support::TestWorld tw;
    engine::PhysicsWorld& physics;
    engine::GameObject* road = nullptr;
};

} // namespace vehicle_test
