// One fixed step of a city scene: the player's car, 40 traffic cars on four lane loops, 500 static
// colliders and 24 trigger volumes on the lanes. Reported per step:
//   step_us     the whole fixed step: every component's fixedUpdate (cars, drivers, traffic) and the
//               physics world's step (joins, pose sync, vehicles, Bullet, write-back, events)
//   bullet_us   inside Bullet's stepSimulation (its raycast vehicles included)
//   vehicle_us  the part of bullet_us spent in the raycast vehicles (wheel rays and impulses)
//   ours_us     the rest: step_us - bullet_us
//   ours_pct    ours_us against bullet_us
#include "BenchMain.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/traffic/TrafficLane.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficSpawner.h"
#include "engine/vehicle/AiDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarPrefab.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace engine;

namespace {

/// Brackets the fixed step: its beginFrame runs last before the fixed steps, its fixedStep right
/// after the physics world's.
class StepClock final : public WorldSystem {
public:
    void beginFrame(World&) override { m_start = std::chrono::steady_clock::now(); }
    void fixedStep(World&, float) override {
        m_lastNanos =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_start)
                .count();
        ++m_steps;
    }
    int64_t lastNanos() const { return m_lastNanos; }
    int64_t steps() const { return m_steps; }

private:
    std::chrono::steady_clock::time_point m_start;
    int64_t m_lastNanos = 0;
    int64_t m_steps = 0;
};

/// A rounded rectangular loop of `w` × `h` metres around `centre`, corners of radius `r`.
std::vector<Vec3> loop(const Vec3& centre, float w, float h, float r, bool clockwise) {
    std::vector<Vec3> pts;
    const float hx = w * 0.5f - r;
    const float hz = h * 0.5f - r;
    const Vec3 corners[4] = {{hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}, {-hx, 0, hz}};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= 6; ++k) {
            const float a = glm::radians(90.0f * float(c) + 15.0f * float(k));
            pts.push_back(centre + corners[c] + Vec3(std::sin(a), 0.0f, std::cos(a)) * r);
        }
    }
    if (!clockwise) {
        std::reverse(pts.begin(), pts.end());
    }
    return pts;
}

struct City {
    testing_support::TestWorld tw;
    PhysicsWorld* physics = nullptr;
    StepClock* clock = nullptr;
    TrafficManager* manager = nullptr;

    City() {
        physics = tw->addSystem(std::make_unique<PhysicsWorld>());
        clock = tw->addSystem(std::make_unique<StepClock>());
        GameObject* ground = tw.make("Ground");
        ground->transform().setPosition({0.0f, -0.5f, 0.0f});
        ground->addComponent<BoxCollider>()->setSize({2000.0f, 1.0f, 2000.0f});

        // Four blocks, each ringed by a two-way street (an outer and an inner lane).
        GameObject* lanes = tw.make("Lanes");
        const Vec3 blocks[4] = {{-160, 0, -110}, {160, 0, -110}, {-160, 0, 110}, {160, 0, 110}};
        int laneIndex = 0;
        for (const Vec3& b : blocks) {
            for (int inner = 0; inner < 2; ++inner) {
                GameObject* o = tw.make("Lane " + std::to_string(laneIndex++), lanes);
                auto* lane = o->addComponent<TrafficLane>();
                lane->points =
                    inner ? loop(b, 272.0f, 172.0f, 26.0f, false) : loop(b, 280.0f, 180.0f, 30.0f, true);
                lane->speedLimit = inner ? 40.0f : 50.0f;
            }
        }
        // 500 static props inside the blocks: buildings, kiosks, posts.
        GameObject* props = tw.make("Props");
        int placed = 0;
        for (const Vec3& b : blocks) {
            for (int i = 0; i < 125; ++i, ++placed) {
                GameObject* p = tw.make("Prop " + std::to_string(placed), props);
                const float x = b.x - 110.0f + 20.0f * float(i % 12);
                const float z = b.z - 60.0f + 12.0f * float(i / 12);
                const Vec3 size(4.0f + float(i % 5), 3.0f + float(i % 7) * 2.0f, 4.0f + float(i % 3));
                p->transform().setPosition({x, size.y * 0.5f, z});
                p->addComponent<BoxCollider>()->setSize(size);
            }
        }
        // Trigger volumes across the streets (speed cameras, checkpoints).
        for (int i = 0; i < 24; ++i) {
            GameObject* t = tw.make("Volume " + std::to_string(i));
            const Vec3& b = blocks[i % 4];
            t->transform().setPosition(b + Vec3(-100.0f + 40.0f * float(i / 4), 1.0f, 88.0f));
            auto* box = t->addComponent<BoxCollider>();
            box->setSize({6.0f, 2.0f, 20.0f});
            box->isTrigger = true;
        }
        // The player drives laps on open ground north of the city (a driver stands in for the hands).
        CarSetup make;
        make.name = "Player";
        make.tag = "Player";
        GameObject* player = buildCar(tw.world(), make);
        player->transform().setPosition({0.0f, make.rideHeight(), 420.0f});
        CarController::setCurrent(player->getComponent<CarController>());
        auto* hands = player->addComponent<AiDriver>();
        hands->cruiseSpeed = 80.0f;
        hands->setWaypoints(loop({0.0f, 0.0f, 420.0f}, 240.0f, 120.0f, 30.0f, true), true);

        tw.build([&] {
            manager = tw.make("trafic_manager")->addComponent<TrafficManager>();
            auto* spawner = tw.make("traffic_spawner")->addComponent<TrafficSpawner>();
            spawner->manager = manager;
            spawner->maxCars = 40;
            spawner->spawnRadius = 600.0f;
            spawner->despawnRadius = 700.0f;
            spawner->minPlayerDistance = 0.0f;
            spawner->minSpacing = 25.0f;
            spawner->spotSpacing = 25.0f;
        });
        tw.step(120); // everyone on their wheels and under way
    }
};

void BM_CityFixedStep(benchmark::State& state) {
    City city;
    if (city.manager->carCount() != 40) {
        state.SkipWithError("the spawner did not place 40 traffic cars");
        return;
    }
    int fewest = 40;
    double step = 0.0;
    double bullet = 0.0;
    double vehicles = 0.0;
    int64_t steps = 0;
    for (auto _ : state) {
        const int64_t before = city.clock->steps();
        city.tw.step(1);
        if (city.clock->steps() != before + 1) {
            state.SkipWithError("a frame did not run exactly one fixed step");
            return;
        }
        const double s = static_cast<double>(city.clock->lastNanos()) * 1e-9;
        state.SetIterationTime(s);
        step += s;
        bullet += static_cast<double>(city.physics->lastBulletNanos()) * 1e-9;
        vehicles += static_cast<double>(city.physics->lastActionNanos()) * 1e-9;
        ++steps;
        fewest = std::min(fewest, city.manager->carCount());
    }
    const double n = static_cast<double>(std::max<int64_t>(steps, 1));
    const double ours = step - bullet;
    state.counters["step_us"] = step / n * 1e6;
    state.counters["bullet_us"] = bullet / n * 1e6;
    state.counters["vehicle_us"] = vehicles / n * 1e6;
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["ours_pct"] = 100.0 * ours / std::max(bullet, 1e-12);
    state.counters["traffic_min"] = fewest;
    state.counters["colliders"] = static_cast<double>(city.physics->colliderCount());
}
BENCHMARK(BM_CityFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
