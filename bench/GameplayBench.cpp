// The cost of one headless frame of the driving scene in free roam with its city traffic: the whole
// frame as the game runs it (input, physics with every car, traffic, the level's components, the
// interface), without drawing. The budget is 2 ms; the median and the 99th percentile are reported.
#include "BenchMain.h"
#include "Percentile.h"
#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/traffic/TrafficManager.h"
#include "game/state/Keys.h"
#include "scenes/StuntLevels.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using bench::percentile;

/// The game launched headless on a scripted device, with its own data folder and a quiet log.
struct HeadlessGame {
    explicit HeadlessGame(const char* label) : folder(label), host(options(folder), true) { host.launch(); }
    static app::Options options(const testing_support::TempFolder& folder) {
        engine::setLogToConsole(false);
        app::Options o;
        o.headless = true;
        o.dataDir = folder.path();
        return o;
    }
    testing_support::TempFolder folder;
    app::GameHost host;
};

// Free roam from the spawn point, the car driving up the avenue for the first part of the run (so
// traffic is spawned ahead and removed behind), then cruising on at its own pace.
void BM_FreeRoamFrame(benchmark::State& state) {
    HeadlessGame game("gameplay-bench");
    app::GameHost& host = game.host;
    engine::Preferences::setInt(game::keys::mode, 1);
    host.world().loadScene("Gameplay");
    // Set up, the opening, and the traffic filling its spots.
    for (int i = 0; i < 300; ++i) {
        host.frame();
    }
    std::vector<double> samples;
    samples.reserve(20000);
    int frame = 0;
    for (auto _ : state) {
        // Throttle on and off, as a player keeps the car moving at a city speed.
        if (frame % 240 == 0) {
            engine::Input::current().pressKey("Up");
        } else if (frame % 240 == 120) {
            engine::Input::current().releaseKey("Up");
        }
        const auto t0 = std::chrono::steady_clock::now();
        host.frame();
        const auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ++frame;
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["p99_ms"] = percentile(samples, 0.99);
    state.counters["max_ms"] = percentile(samples, 1.0);
    int traffic = 0;
    for (auto* manager : host.world().findObjectsOfType<engine::TrafficManager>()) {
        traffic += manager->carCount();
    }
    state.counters["traffic_cars"] = traffic;
    state.counters["objects"] = static_cast<double>(host.world().objectCount());
}
BENCHMARK(BM_FreeRoamFrame)->Unit(benchmark::kMillisecond)->Iterations(6000);

// Loading the driving scene, as the loading screen's direct load does it: the whole build of the
// scene (city, cars, interface, every stunt level's start), the old scene freed, and the first
// frame of the new one. Arg: the mode ("mode" 4 is a stunt level, 1 free roam).
void BM_GameplayLoad(benchmark::State& state) {
    HeadlessGame game("gameplay-load-bench");
    app::GameHost& host = game.host;
    engine::Preferences::setInt(game::keys::mode, static_cast<int>(state.range(0)));
    engine::Preferences::setInt(game::keys::stuntLevels, 3);
    for (auto _ : state) {
        host.world().loadScene("Gameplay");
        host.frame();
        host.frame();
    }
    state.counters["objects"] = static_cast<double>(host.world().objectCount());
}
BENCHMARK(BM_GameplayLoad)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The part of every load of the driving scene and the hub that reads the stunt level list: the
// folder listed, each file's cached document and its checked level looked up.
void BM_StuntLevelList(benchmark::State& state) {
    engine::setLogToConsole(false);
    size_t levels = 0;
    for (auto _ : state) {
        levels = scenes::gameplay::stuntLevels().size();
        benchmark::DoNotOptimize(levels);
    }
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_StuntLevelList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
