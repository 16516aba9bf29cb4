// The engine core's per-frame costs: dispatching frame calls to many objects, and resuming many
// delayed calls and routines in one frame. Targets: 10,000 idle objects under 1 ms a frame;
// 10,000 delayed calls plus 10,000 routines resuming in one frame under 2 ms.
#include "BenchMain.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int64_t kFrameNanos = 16'666'667;

/// A behaviour whose frame call does nothing: what is measured is the world's dispatch.
class Idle : public engine::Component {
public:
    void update() override { benchmark::ClobberMemory(); }
};

/// One delayed call that repeats every frame and one routine that waits a little less than a
/// frame, so both come due in every frame's resume pass.
class Busy : public engine::Component {
public:
    int64_t calls = 0;
    int64_t resumes = 0;
    void start() override {
        invokeRepeating("tick", 0.0f, 1.0f / 60.0f, [this] { ++calls; });
        startRoutine(spin());
    }
    engine::Routine spin() {
        for (;;) {
            co_await engine::wait_seconds(0.01f);
            ++resumes;
        }
    }
};

void BM_FrameWithIdleObjects(benchmark::State& state) {
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        world.createObject("idle " + std::to_string(i))->addComponent<Idle>();
    }
    world.frame(kFrameNanos); // the start calls
    for (auto _ : state) {
        world.frame(kFrameNanos);
    }
    state.counters["objects"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_FrameResumingCallsAndRoutines(benchmark::State& state) {
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    std::vector<Busy*> busy;
    for (int i = 0; i < count; ++i) {
        busy.push_back(world.createObject("busy " + std::to_string(i))->addComponent<Busy>());
    }
    world.frame(kFrameNanos); // start: schedule the calls, start the routines
    world.frame(kFrameNanos);
    const int64_t callsBefore = busy.front()->calls;
    const int64_t resumesBefore = busy.front()->resumes;
    for (auto _ : state) {
        world.frame(kFrameNanos);
    }
    // Every call and every routine must have come due in every measured frame.
    const int64_t frames = static_cast<int64_t>(state.iterations());
    if (busy.front()->calls - callsBefore != frames || busy.back()->resumes - resumesBefore != frames) {
        state.SkipWithError("not every call and routine resumed in every frame");
    }
    state.counters["calls+routines"] = 2.0 * count;
    state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_FrameResumingCallsAndRoutines)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// A scene change away from a scene of N objects, one component each: the old scene's
/// destruction and the new one's activation happen in the frame measured.
void BM_SceneChangeFreeingObjects(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::World world;
    world.setBuildList({{"Crowd",
                         [count](engine::SceneBuild& b) {
                             for (int i = 0; i < count; ++i) {
                                 b.world().createObject("idle " + std::to_string(i))->addComponent<Idle>();
                             }
                         }},
                        {"Empty", [](engine::SceneBuild&) {}}});
    for (auto _ : state) {
        state.PauseTiming();
        world.loadScene("Crowd");
        world.frame(kFrameNanos);
        world.loadScene("Empty");
        state.ResumeTiming();
        world.frame(kFrameNanos);
    }
    if (world.objectCount() != 0) {
        state.SkipWithError("the crowd was not freed");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneChangeFreeingObjects)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

/// Destroying N root objects in one frame (a level's traffic cleared at once).
void BM_DestroyingManyObjectsInOneFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::World world;
    std::vector<engine::GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int i = 0; i < count; ++i) {
            objects.push_back(world.createObject("car " + std::to_string(i)));
            objects.back()->addComponent<Idle>();
        }
        world.frame(kFrameNanos);
        for (engine::GameObject* o : objects) {
            world.destroy(o);
        }
        state.ResumeTiming();
        world.frame(kFrameNanos);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyingManyObjectsInOneFrame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

/// Many delayed calls pending on one component (a spawner queueing a wave): scheduling them all.
void BM_ManyCallsOnOneComponent(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        auto* host = world->createObject("spawner")->addComponent<Idle>();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            host->invoke("spawn", 1.0f + 0.001f * float(i), [] {});
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ManyCallsOnOneComponent)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    engine::setLogToConsole(false); // scene changes log a line each
    return bench::runBenchmarks(argc, argv);
}
