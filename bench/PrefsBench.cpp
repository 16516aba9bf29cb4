// Preference store costs: the main thread's share of a frame that changes keys, loading a large
// store, and how long a change takes to become durable.
#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStoreKeys = 10000;
constexpr int kChangedKeys = 100;

// Keys shaped like the game's: a few words, a car or level number.
std::vector<std::string> makeKeys() {
    std::vector<std::string> keys;
    keys.reserve(kStoreKeys);
    for (int i = 0; i < kStoreKeys; ++i) {
        keys.push_back("garage.car" + std::to_string(i) + ".paint");
    }
    return keys;
}

// A third each of ints, floats and short strings. Ints sit at multiples of 3.
void fill(engine::PreferenceStore& store, const std::vector<std::string>& keys) {
    for (int i = 0; i < kStoreKeys; ++i) {
        switch (i % 3) {
        case 0:
            store.setInt(keys[i], i);
            break;
        case 1:
            store.setFloat(keys[i], static_cast<float>(i) * 0.25f);
            break;
        default:
            store.setString(keys[i], "colour-" + std::to_string(i));
            break;
        }
    }
    store.endFrame();
    store.flush();
}

// (a) The main thread's cost of a frame that sets 100 int keys (new values) in a 10,000-key store
// and ends the frame. The writer keeps rewriting the file in the background meanwhile.
void BM_FrameChanging100Of10000Keys(benchmark::State& state) {
    testing_support::TempFolder folder("prefs-bench");
    const std::vector<std::string> keys = makeKeys();
    engine::PreferenceStore store(folder.path());
    fill(store, keys);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int k = 0; k < kChangedKeys; ++k) {
            const int index = (3 * (frame * kChangedKeys + k)) % kStoreKeys;
            store.setInt(keys[index], frame);
        }
        store.endFrame();
    }
    // Outside the timed loop: how many whole-file writes the writer managed meanwhile.
    store.flush();
    state.counters["writes"] = static_cast<double>(store.writesCompleted());
}
BENCHMARK(BM_FrameChanging100Of10000Keys)->Unit(benchmark::kMicrosecond);

// The frame loop's cost when nothing changed: most frames.
void BM_FrameWithoutChanges(benchmark::State& state) {
    testing_support::TempFolder folder("prefs-bench");
    const std::vector<std::string> keys = makeKeys();
    engine::PreferenceStore store(folder.path());
    fill(store, keys);
    for (auto _ : state) {
        store.endFrame();
    }
}
BENCHMARK(BM_FrameWithoutChanges)->Unit(benchmark::kNanosecond);

// (b) Opening a store of 10,000 keys from disk (read, check, index, start the writer).
void BM_Load10000Keys(benchmark::State& state) {
    testing_support::TempFolder folder("prefs-bench");
    const std::vector<std::string> keys = makeKeys();
    {
        engine::PreferenceStore store(folder.path());
        fill(store, keys);
    }
    for (auto _ : state) {
        auto store = std::make_unique<engine::PreferenceStore>(folder.path());
        benchmark::DoNotOptimize(store->hasKey(keys.back()));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.path() / "prefs.dat"));
}
BENCHMARK(BM_Load10000Keys)->Unit(benchmark::kMillisecond);

// Durability latency: from a frame that changes one key in a 10,000-key store until the new file
// is renamed into place and flushed (whole-file encode, write, fsync, rename, folder fsync).
void BM_ChangeUntilDurable10000Keys(benchmark::State& state) {
    testing_support::TempFolder folder("prefs-bench");
    const std::vector<std::string> keys = makeKeys();
    engine::PreferenceStore store(folder.path());
    fill(store, keys);
    int frame = 0;
    for (auto _ : state) {
        store.setInt(keys[0], ++frame);
        store.endFrame();
        benchmark::DoNotOptimize(store.flush());
    }
}
BENCHMARK(BM_ChangeUntilDurable10000Keys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
