#pragma once
// A headless world with a physics world, builders for the usual props, and a component that writes
// down the trigger and collision events it hears.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

/// Writes "enter:<other>", "stay:<other>", "exit:<other>" and "hit:<other>" (the other collider's
/// object name) for each event it receives; keeps the last collision record.
class EventRecorder : public engine::Component {
public:
    std::vector<std::string> events;
    engine::Collision lastCollision;
    std::string lastCollisionTag;
    /// Runs inside onTriggerEnter, after it is written down.
    std::function<void(engine::Collider&)> onEnter;

    void onTriggerEnter(engine::Collider& other) override {
        events.push_back("enter:" + other.gameObject().name());
        if (onEnter) {
            onEnter(other);
        }
    }
    void onTriggerStay(engine::Collider& other) override {
        events.push_back("stay:" + other.gameObject().name());
    }
    void onTriggerExit(engine::Collider& other) override {
        events.push_back("exit:" + other.gameObject().name());
    }
    void onCollisionEnter(const engine::Collision& c) override {
        events.push_back("hit:" + c.collider->gameObject().name());
        lastCollision = c;
        lastCollisionTag = c.gameObject ? c.gameObject->tag() : "";
    }

    /// How many events start with `prefix` ("enter:", "stay:Car").
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

/// A test world with a PhysicsWorld added the way the game host adds it.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : physics(*tw->addSystem(std::make_unique<engine::PhysicsWorld>())) {}

    engine::World& world() { return tw.world(); }

    /// A static ground box whose top face is at y = 0.
    engine::GameObject* ground(const std::string& name = "Ground", float size = 200.0f) {
        engine::GameObject* g = tw.make(name);
        g->transform().setPosition({0.0f, -0.5f, 0.0f});
        g->addComponent<engine::BoxCollider>()->setSize({size, 1.0f, size});
        return g;
    }
    /// A dynamic box of `size` and `mass` at `position`.
    engine::GameObject* box(const std::string& name, const engine::Vec3& position, float mass = 1.0f,
                            const engine::Vec3& size = engine::Vec3(1.0f)) {
        engine::GameObject* o = nullptr;
        tw.build([&] {
            o = tw.make(name);
            o->transform().setPosition(position);
            o->addComponent<engine::BoxCollider>()->setSize(size);
            o->addComponent<engine::Rigidbody>()->setMass(mass);
        });
        return o;
    }
    /// A static trigger box.
    engine::GameObject* triggerBox(const std::string& name, const engine::Vec3& position,
                                   const engine::Vec3& size) {
        engine::GameObject* o = tw.make(name);
        o->transform().setPosition(position);
        auto* c = o->addComponent<engine::BoxCollider>();
        c->setSize(size);
        c->isTrigger = true;
        return o;
    }

    testing_support::TestWorld tw;
    engine::PhysicsWorld& physics;
};

} // namespace physics_test
