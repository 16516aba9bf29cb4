// City traffic: cars spawned on lane loops around the player, following them for a minute without
// leaving them or piling up, queueing behind a stopped car, leaving and coming back with their
// spawner and manager, and being hit by the player.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/traffic/TrafficLane.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"
#include "engine/vehicle/AiDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarPrefab.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

/// Remembers who hit it and with what tag.
class HitLog : public Component {
public:
    std::vector<std::string> tags;
    void onCollisionEnter(const Collision& c) override { tags.push_back(c.gameObject->tag()); }
};

/// A rounded rectangle `w` × `h` metres centred on the origin with corners of radius `r`, driven
/// clockwise as seen from above (+Z, then +X, then -Z, then -X) or the other way round.
std::vector<Vec3> roundedLoop(float w, float h, float r, bool clockwise) {
    std::vector<Vec3> pts;
    const float hx = w * 0.5f - r;
    const float hz = h * 0.5f - r;
    // Corner centres in driving order; on corner c the heading turns from 90c to 90(c+1) degrees.
    const Vec3 centres[4] = {{hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}, {-hx, 0, hz}};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= 6; ++k) {
            const float a = glm::radians(90.0f * float(c) + 15.0f * float(k));
            pts.push_back(centres[c] + Vec3(std::sin(a), 0.0f, std::cos(a)) * r);
        }
    }
    if (!clockwise) {
        std::reverse(pts.begin(), pts.end());
    }
    return pts;
}

class TrafficTest : public ::testing::Test {
protected:
    TrafficTest() : physics(*tw->addSystem(std::make_unique<PhysicsWorld>())) {
        GameObject* road = tw.make("Road");
        road->transform().setPosition({0.0f, -0.5f, 0.0f});
        road->addComponent<BoxCollider>()->setSize({2000.0f, 1.0f, 2000.0f});
    }

    World& world() { return tw.world(); }

    TrafficLane* lane(const std::string& name, std::vector<Vec3> points, float speedLimit = 50.0f) {
        GameObject* o = tw.make(name);
        auto* l = o->addComponent<TrafficLane>();
        l->points = std::move(points);
        l->speedLimit = speedLimit;
        return l;
    }

    /// A manager and a spawner (in one construction so the spawner starts with its fields set).
    void traffic(int maxCars, float radius, float minPlayerDistance) {
        tw.build([&] {
            managerObject = tw.make("trafic_manager");
            manager = managerObject->addComponent<TrafficManager>();
            spawnerObject = tw.make("traffic_spawner");
            spawner = spawnerObject->addComponent<TrafficSpawner>();
            spawner->maxCars = maxCars;
            spawner->spawnRadius = radius;
            spawner->despawnRadius = radius + 50.0f;
            spawner->minPlayerDistance = minPlayerDistance;
            spawner->manager = manager;
        });
    }

    /// The player's car, standing on the road at `p` facing `yaw`.
    CarController* player(const Vec3& p, float yaw) {
        CarSetup make;
        make.name = "Player";
        make.tag = "Player";
        make.playerInput = true;
        GameObject* root = buildCar(world(), make);
        root->transform().setPosition(p + Vec3(0.0f, make.rideHeight(), 0.0f));
        root->transform().setEulerAngles({0.0f, yaw, 0.0f});
        return root->getComponent<CarController>();
    }

    std::vector<GameObject*> cars() const {
        std::vector<GameObject*> out;
        for (const auto& c : manager->cars) {
            if (c) {
                out.push_back(c.get());
            }
        }
        return out;
    }

    static float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    testing_support::TestWorld tw;
    PhysicsWorld& physics;
    GameObject* managerObject = nullptr;
    GameObject* spawnerObject = nullptr;
    TrafficManager* manager = nullptr;
    TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficTest, CarsFollowTheirLanesForAMinuteWithoutLeavingThemOrPilingUp) {
    TrafficLane* outer = lane("Lane Outer", roundedLoop(180.0f, 100.0f, 20.0f, true));
    TrafficLane* inner = lane("Lane Inner", roundedLoop(172.0f, 92.0f, 16.0f, false), 40.0f);
    traffic(12, 400.0f, 0.0f);
    tw.step(1);
    const std::vector<GameObject*> all = cars();
    ASSERT_EQ(all.size(), 12u);

    std::vector<Vec3> last;
    std::vector<float> travelled(all.size(), 0.0f);
    std::vector<bool> onOuter;
    for (GameObject* c : all) {
        last.push_back(c->transform().position());
        onOuter.push_back(c->getComponent<AiDriver>()->waypoints.front() == outer->worldPoints().front());
    }
    ASSERT_NE(std::count(onOuter.begin(), onOuter.end(), true), 0);
    ASSERT_NE(std::count(onOuter.begin(), onOuter.end(), false), 0);
    float worstOffLane = 0.0f;
    float closestSameLane = 1e9f;
    float closestOtherLane = 1e9f;
    for (int step = 0; step < 60 * 60; ++step) {
        tw.step(1);
        if (step % 10 != 0) {
            continue;
        }
        for (size_t i = 0; i < all.size(); ++i) {
            const Vec3 p = all[i]->transform().position();
            worstOffLane = std::max(worstOffLane, std::min(outer->distanceTo(p), inner->distanceTo(p)));
            travelled[i] += flatDistance(p, last[i]);
            last[i] = p;
            for (size_t j = i + 1; j < all.size(); ++j) {
                float& closest = onOuter[i] == onOuter[j] ? closestSameLane : closestOtherLane;
                closest = std::min(closest, flatDistance(p, all[j]->transform().position()));
            }
        }
    }
    EXPECT_LT(worstOffLane, 2.5f);
    EXPECT_GT(closestSameLane, 5.0f);  // never bumper to bumper, let alone on top of each other
    EXPECT_GT(closestOtherLane, 2.2f); // passing side by side without touching
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]->name());
        EXPECT_GT(travelled[i], 400.0f); // kept moving: at least 24 km/h on average
        EXPECT_GT(all[i]->transform().up().y, 0.95f);
        EXPECT_EQ(all[i]->getComponent<AiDriver>()->recoveries, 0);
    }
    EXPECT_EQ(manager->carCount(), 12);
}

TEST_F(TrafficTest, TrafficQueuesBehindAStoppedCarWithoutTouchingIt) {
    // A long loop; the player is parked on its northbound side, facing along it.
    lane("Lane", {{0, 0, -150}, {0, 0, 150}, {-10, 0, 160}, {-20, 0, 150}, {-20, 0, -150}, {-10, 0, -160}});
    CarController* me = player({0.0f, 0.0f, 100.0f}, 0.0f);
    auto* hits = me->gameObject().addComponent<HitLog>();
    traffic(5, 400.0f, 30.0f);
    tw.step(60 * 40);
    std::vector<GameObject*> queue;
    for (GameObject* c : cars()) {
        if (c->transform().position().x > -5.0f && c->transform().position().z < 100.0f) {
            queue.push_back(c);
        }
    }
    ASSERT_GE(queue.size(), 2u);
    for (GameObject* c : queue) {
        EXPECT_LT(c->getComponent<CarController>()->speed(), 1.0f) << c->name();
    }
    EXPECT_TRUE(hits->tags.empty());
    std::vector<GameObject*> all = cars();
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_GT(flatDistance(all[i]->transform().position(), me->transform().position()), 5.5f);
        for (size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_GT(flatDistance(all[i]->transform().position(), all[j]->transform().position()), 5.5f);
        }
    }
    // The player drives off the road: the queue moves again.
    me->gameObject().transform().setPosition({40.0f, CarSetup{}.rideHeight(), 100.0f});
    tw.step(60 * 5);
    float fastest = 0.0f;
    for (GameObject* c : queue) {
        fastest = std::max(fastest, c->getComponent<CarController>()->speed());
    }
    EXPECT_GT(fastest, 15.0f);
}

TEST_F(TrafficTest, HidingTheSpawnerAndManagerRemovesTrafficAndShowingBringsItBack) {
    lane("Lane", roundedLoop(180.0f, 100.0f, 20.0f, true));
    traffic(6, 400.0f, 0.0f);
    tw.step(60);
    ASSERT_EQ(manager->carCount(), 6);
    const size_t objectsWithTraffic = world().objectCount();
    spawnerObject->setActive(false);
    managerObject->setActive(false);
    tw.step(1);
    EXPECT_EQ(manager->carCount(), 0);
    EXPECT_EQ(spawner->carCount(), 0);
    EXPECT_LT(world().objectCount(), objectsWithTraffic);
    EXPECT_EQ(world().findWithTag("Traffic"), nullptr);
    tw.step(60);
    EXPECT_EQ(world().findWithTag("Traffic"), nullptr); // a hidden spawner spawns nothing
    managerObject->setActive(true);
    spawnerObject->setActive(true);
    tw.step(1);
    EXPECT_EQ(manager->carCount(), 6);
    EXPECT_EQ(world().findAllWithTag("Traffic").size(), 6u);
}

TEST_F(TrafficTest, CarsAppearAroundThePlayerAndGoWhenLeftBehind) {
    lane("Lane", roundedLoop(180.0f, 100.0f, 20.0f, true));
    CarController* me = player({0.0f, 0.0f, 0.0f}, 0.0f);
    traffic(10, 70.0f, 35.0f);
    tw.step(1);
    ASSERT_GT(manager->carCount(), 0);
    for (GameObject* c : cars()) {
        const float d = flatDistance(c->transform().position(), me->transform().position());
        EXPECT_LE(d, 70.0f);
        EXPECT_GE(d, 35.0f);
    }
    // Far away, past the despawn radius: the traffic goes, and none comes where no lane is.
    me->gameObject().transform().setPosition({800.0f, CarSetup{}.rideHeight(), 800.0f});
    tw.step(60);
    EXPECT_EQ(manager->carCount(), 0);
}

TEST_F(TrafficTest, ALaneMadeOfMarkersUsesItsChildrenInOrder) {
    GameObject* o = tw.make("Lane");
    o->transform().setPosition({100.0f, 0.0f, 0.0f});
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(0, 0, 30), Vec3(40, 0, 30)}) {
        tw.make("Marker", o)->transform().setLocalPosition(p);
    }
    auto* l = o->addComponent<TrafficLane>();
    l->loop = false;
    EXPECT_EQ(l->worldPoints(), (std::vector<Vec3>{{100, 0, 0}, {100, 0, 30}, {140, 0, 30}}));
    EXPECT_FLOAT_EQ(l->length(), 70.0f);
    Vec3 dir;
    int next = -1;
    EXPECT_EQ(l->pointAt(45.0f, &dir, &next), Vec3(115.0f, 0.0f, 30.0f));
    EXPECT_EQ(dir, Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(next, 2);
    EXPECT_FLOAT_EQ(l->distanceTo({110.0f, 5.0f, 10.0f}), 10.0f);
    l->loop = true;
    EXPECT_FLOAT_EQ(l->length(), 120.0f);
    EXPECT_EQ(l->pointAt(120.0f + 10.0f), Vec3(100.0f, 0.0f, 10.0f)); // round again
}

TEST_F(TrafficTest, ThePlayerCanRamATrafficCar) {
    // A lane whose cars stop at once: one car, waiting at the end of a short line.
    TrafficLane* l = lane("Lane", {{0, 0, 40}, {0, 0, 41}});
    l->loop = false;
    player({0.0f, 0.0f, 0.0f}, 0.0f);
    traffic(1, 100.0f, 20.0f);
    tw.step(60 * 3);
    ASSERT_EQ(manager->carCount(), 1);
    GameObject* victim = cars().front();
    auto* victimHits = victim->addComponent<HitLog>();
    const Vec3 before = victim->transform().position();
    Input::current().pressKey(SDLK_UP); // the player floors it
    tw.step(60 * 5);
    Input::current().releaseKey(SDLK_UP);
    ASSERT_FALSE(victimHits->tags.empty());
    EXPECT_EQ(victimHits->tags.front(), "Player");
    EXPECT_GT(flatDistance(victim->transform().position(), before), 2.0f); // shoved
}

} // namespace
