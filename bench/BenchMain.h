#pragma once
// What every benchmark program's main does: registers the game's kinds (scenes and prefabs find
// theirs by name), then runs the benchmarks the command line names.
#include "app/Registration.h"

#include <benchmark/benchmark.h>

namespace bench {

/// Registers every kind, runs the selected benchmarks and returns the program's exit code (1 for
/// an argument the benchmark library does not know).
inline int runBenchmarks(int argc, char** argv) {
    app::registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
