// The cost of one headless frame of the level-list driving scenes: the busiest level of "GamePlay"
// (the last, with the most pieces, coins, hurdles and pads) driven at the wheel along its road, and
// the endless drive with its traffic, the car held at speed up the ring road. The whole frame as the
// game runs it (input, physics, the level's triggers, traffic, the interface), without drawing. The
// budget is 2 ms; the median and the 99th percentile are reported.
#include "BenchMain.h"
#include "Percentile.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/traffic/TrafficLane.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/vehicle/CarController.h"
#include "game/levelplay/GameManager.h"
#include "scenes/LevelListCourse.h"
#include "support/GameSession.h"
#include "support/LevelListRoute.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using bench::percentile;

/// Times `frames` frames of `g`, each after `controls` gave the car its pedals (untimed).
template <class Controls>
void timeFrames(benchmark::State& state, testing_support::GameSession& g, Controls controls) {
    std::vector<double> samples;
    samples.reserve(8000);
    for (auto _ : state) {
        if (const engine::CarController* car = engine::CarController::current()) {
            g.play(controls(*car));
        }
        const auto t0 = std::chrono::steady_clock::now();
        g.host().frame();
        const auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["p99_ms"] = percentile(samples, 0.99);
    state.counters["max_ms"] = percentile(samples, 1.0);
    state.counters["objects"] = static_cast<double>(g.world().objectCount());
}

const char* kSetUp =
    "device os \"Android OS 8.1.0 / API-27\"\ndevice memory 1024\npref set int PolicyAgreed 1\n"
    "ads fill A off\nads fill B off\n";

// The last level from its start to its finish line (about 100 s of driving at the frame rate).
void BM_LevelListBusiestLevelFrame(benchmark::State& state) {
    engine::setLogToConsole(false);
    testing_support::GameSession g(testing_support::GameSession::Setup{.drive = true});
    const int last = scenes::levellist::kListLevels - 1;
    g.play(std::string(kSetUp) + "pref set int Mode 1\npref set int LevelSelected " + std::to_string(last) +
           "\nload GamePlay\nframes 2\n");
    game::GameManager* game = game::GameManager::instance.get();
    if (game == nullptr || game->Levels.size() <= size_t(last) || !game->Levels[size_t(last)]) {
        state.SkipWithError("the level did not load");
        return;
    }
    testing_support::RouteDriver driver(testing_support::roadOf(*game->Levels[size_t(last)]), false);
    timeFrames(state, g, [&](const engine::CarController& car) { return driver.controls(car); });
    state.counters["finished"] = game->levelCompletePanel->activeInHierarchy() ? 1.0 : 0.0;
    state.counters["failed"] = game->levelFailedPanel->activeInHierarchy() ? 1.0 : 0.0;
}
BENCHMARK(BM_LevelListBusiestLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(7200);

// The endless drive: the car driven round the ring road in its lane at a steady 90 km/h, traffic
// spawned ahead and removed behind.
void BM_EndlessDriveFrame(benchmark::State& state) {
    engine::setLogToConsole(false);
    testing_support::GameSession g(testing_support::GameSession::Setup{.drive = true});
    g.play(std::string(kSetUp) + "pref set int Mode 2\nload EndlessMode\nframes 120\n");
    engine::GameObject* lane = g.world().findByPath("EndlessRoad/Lane +1");
    auto* points = lane ? lane->getComponent<engine::TrafficLane>() : nullptr;
    if (points == nullptr) {
        state.SkipWithError("the ring road did not load");
        return;
    }
    std::vector<testing_support::RoutePoint> route;
    for (int lap = 0; lap < 3; ++lap) {
        for (const engine::Vec3& p : points->worldPoints()) {
            route.push_back({p, 90.0f});
        }
    }
    testing_support::RouteDriver driver(std::move(route), false);
    timeFrames(state, g, [&](const engine::CarController& car) { return driver.controls(car); });
    int traffic = 0;
    for (auto* manager : g.world().findObjectsOfType<engine::TrafficManager>()) {
        traffic += manager->carCount();
    }
    state.counters["traffic_cars"] = traffic;
}
BENCHMARK(BM_EndlessDriveFrame)->Unit(benchmark::kMillisecond)->Iterations(4500);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
