// The cost of one headless frame of the template driving scene "VT_Gameplay" while its car is
// driven: the busiest stunt level (Level 35, the last stunt level, tied with 32 to 34 for the most
// objects: 49 coins, 30 bottles, 3 stop pads, 3 save points, 3 down-force zones, over the hazard
// and the sea) from its start to its finish, and the endless run (Level 36, the longest course:
// 61 coins, 36 bottles, twelve jumps) from its start to its gate. The whole frame as the game runs
// it (input, physics, the level's triggers, the controllers, the interface), without drawing. The
// budget is 2 ms; the median and the 99th percentile are reported.
#include "BenchMain.h"
#include "Percentile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/vehicle/CarController.h"
#include "game/world/GameTriggers.h"
#include "support/CourseDriver.h"
#include "support/GameSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using bench::percentile;

const char* kSetUp = "device os \"Android OS 8.1.0 / API-27\"\ndevice memory 1024\npref set int firstrun 1\n"
                     "pref set int PolicyAgreed 1\nads fill A off\nads fill B off\npref set int carnum 0\n";

/// Drives the laid course `levelPath` by its own pieces and times each frame (the driver's
/// choice of pedals is not timed). The samples stop at the frame the course's end is reached, so
/// the figures are those of driving, not of the result screen after it.
void driveAndTime(benchmark::State& state, testing_support::GameSession& g, const std::string& levelPath) {
    const engine::GameObject* course = g.world().findByPath(levelPath);
    const engine::CarController* car = engine::CarController::current();
    const game::GameTriggers* triggers = game::GameTriggers::instance.get();
    if (course == nullptr || car == nullptr || triggers == nullptr) {
        state.SkipWithError("the course, its car or the car's triggers did not load");
        return;
    }
    testing_support::RouteDriver driver(testing_support::routeOf(*course));
    std::vector<double> samples;
    samples.reserve(12000);
    const engine::GameObject* endless = g.world().findByPath("VtGameplayPanels/EndlessReward");
    auto ended = [&] { return triggers->onetime || (endless && endless->activeInHierarchy()); };
    int endFrame = 0;
    for (auto _ : state) {
        if (!ended()) {
            if (const engine::CarController* current = engine::CarController::current()) {
                g.play(driver.controls(*current));
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        g.host().frame();
        const auto t1 = std::chrono::steady_clock::now();
        if (endFrame == 0) {
            samples.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            endFrame = ended() ? static_cast<int>(samples.size()) : 0;
        }
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["p99_ms"] = percentile(samples, 0.99);
    state.counters["max_ms"] = percentile(samples, 1.0);
    state.counters["driven_frames"] = static_cast<double>(samples.size());
    state.counters["reached_end"] = endFrame > 0 ? 1.0 : 0.0;
    state.counters["respawns_used"] = static_cast<double>(triggers->failtime);
    state.counters["coins"] = static_cast<double>(triggers->coinscount);
    state.counters["objects"] = static_cast<double>(g.world().objectCount());
}

// Level 35 after its intro is skipped, from the end of the countdown to the finish (about 110 s).
void BM_TemplateStuntLevelFrame(benchmark::State& state) {
    engine::setLogToConsole(false);
    testing_support::GameSession g(testing_support::GameSession::Setup{.drive = true});
    g.play(std::string(kSetUp) +
           "pref set int modes 1\npref set int stuntLevels 34\nload VT_Gameplay\nframes 2\n"
           "click VtGameplayIntro/Skip\nframes 2\n");
    driveAndTime(state, g, "Level 35(Clone)");
}
BENCHMARK(BM_TemplateStuntLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(9000);

// The endless run, driven once its start countdown is over, to its gate (about 135 s).
void BM_TemplateEndlessRunFrame(benchmark::State& state) {
    engine::setLogToConsole(false);
    testing_support::GameSession g(testing_support::GameSession::Setup{.drive = true});
    g.play(std::string(kSetUp) + "pref set int modes 3\nload VT_Gameplay\nframes 2\n"
                                 "until expect hidden VtGameplayIntro/Countdown within 7\n");
    driveAndTime(state, g, "Level 36(Clone)");
}
BENCHMARK(BM_TemplateEndlessRunFrame)->Unit(benchmark::kMillisecond)->Iterations(12000);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
