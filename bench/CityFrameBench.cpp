// The windowed frame of the free-roam city while driving, by quality level: the real game launched
// on a fresh install, its driving scene in free roam with the city's traffic, the car driven round
// a block by its pedals and steering (up the avenue, right at each crossing) at a city speed, in a
// 1280 x 720 window. Each frame is timed whole (update, drawing, glFinish, swap). Reports the
// median and 99th percentile frame, the CPU a frame costs (all threads, and the main one) and the
// frame's counts (draw calls, triangles, binds, passes).
// "default" is the level a fresh install plays at: the one the hub's settings choose on their own.
// Needs a display: without one it runs itself again under xvfb-run (Mesa's software GL).
// --gles draws on an OpenGL ES 3.0 context, as a phone does.
//
//   build/release/bench_CityFrameBench [--frames N] [--levels 1,3,4,default] [--gles]
//                                      [--screenshots DIR] [benchmark flags]
#include "Percentile.h"
#include "WindowedRun.h"
#include "app/GameHost.h"
#include "app/Registration.h"
#include "app/ScriptDriveCommand.h"
#include "app/ScriptDriver.h"
#include "app/WindowProgram.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/vehicle/CarController.h"
#include "support/CourseDriver.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int g_frames = 600;
bool g_gles = false;
std::string g_screenshots;
/// The measured frame whose picture is kept (left out of the figures: reading it back costs).
constexpr int kShotFrame = 240;

using bench::percentile;

/// CPU time of a clock in milliseconds: the process's (every thread, the software rasteriser's
/// workers too) or the calling thread's. The work a frame costs, steadier than its wall time on a
/// shared machine: a neighbour's load stretches the wall clock, not the work.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

/// Round the block north-east of the spawn, keeping to the right-hand lane: north up the avenue,
/// right at each crossing, four times round. Slow through the corners, a city pace between them
/// (under the 60 km/h of the avenue's speed camera, which would stop the drive for its photo).
std::vector<testing_support::RoutePoint> blockLoop() {
    constexpr float kCorner = 18.0f;
    constexpr float kCruise = 48.0f;
    const engine::Vec3 corners[] = {{3, 0, -123}, {117, 0, -123}, {117, 0, -237}, {3, 0, -237}};
    std::vector<testing_support::RoutePoint> route{{{3, 0, -200}, kCruise}};
    for (int lap = 0; lap < 4; ++lap) {
        for (size_t k = 0; k < 4; ++k) {
            const engine::Vec3 at = corners[k];
            const engine::Vec3 next = corners[(k + 1) % 4];
            route.push_back({at, kCorner});
            // Back to pace once out of the corner.
            route.push_back({at + glm::normalize(next - at) * 14.0f, kCruise});
        }
    }
    return route;
}

/// The game, its window and a driver for its pedals: one per process (one window per process).
struct CityGame {
    testing_support::TempFolder folder{"city-bench"};
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<app::WindowProgram> window;
    std::unique_ptr<app::ScriptDriver> driver;
    int defaultLevel = -1;

    ~CityGame() {
        // The world's renderer draws on the window's context: the world goes first.
        if (host) {
            host->shutdown();
        }
    }

    bool open() {
        engine::setLogToConsole(false);
        app::Options o;
        o.dataDir = folder.path();
        // The hub first: on a fresh install its settings choose the quality level.
        o.scene = "MainMenu";
        // The same traffic on every run.
        o.seed = 7;
        o.gles = g_gles;
        host = std::make_unique<app::GameHost>(o, true);
        window = app::WindowProgram::open(*host, false, 1280, 720);
        if (!window) {
            return false;
        }
        driver = std::make_unique<app::ScriptDriver>(*host);
        app::addDriveCommand(*driver, *host);
        if (!host->launch()) {
            return false;
        }
        driver->stepFrames(30);
        defaultLevel = engine::QualitySettings::qualityLevel();
        return true;
    }

    bool play(const std::string& text) { return driver->runText(text, "city bench") == 0; }
};

std::unique_ptr<CityGame> g_game;
bool g_opened = false;

CityGame* game() {
    if (!g_opened) {
        g_opened = true;
        g_game = std::make_unique<CityGame>();
        if (!g_game->open()) {
            g_game.reset();
        }
    }
    return g_game.get();
}

/// `level` -1: the fresh install's own level.
void BM_CityFrame(benchmark::State& state, int level) {
    CityGame* g = game();
    if (g == nullptr) {
        state.SkipWithError("no window, or the game did not launch");
        return;
    }
    const int quality = level < 0 ? g->defaultLevel : level;
    engine::QualitySettings::setQualityLevel(quality);
    // Free roam on a player's install (policy accepted earlier), through the opening until the car
    // is handed over.
    if (!g->play("pref set int firstrun 1\npref set int PolicyAgreed 1\npref set int mode 1\n"
                 "load Gameplay\nseconds 4.5\n")) {
        state.SkipWithError("free roam did not open");
        return;
    }
    auto* renderer = g->host->world().system<engine::Renderer>();
    if (renderer == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    renderer->setTimed(true);
    testing_support::RouteDriver route(blockLoop());
    auto steer = [&] {
        if (const engine::CarController* car = engine::CarController::current()) {
            g->driver->runLine(app::ScriptDriver::parseLine(route.controls(*car), 0));
        }
    };
    // A second of driving first: the car up to speed, the traffic about it.
    for (int i = 0; i < 60; ++i) {
        steer();
        g->host->frame();
    }

    std::vector<double> frameMs;
    std::vector<double> finishMs;
    std::vector<double> submitMs;
    std::vector<double> drawCalls;
    std::vector<double> triangles;
    std::vector<double> binds;
    std::vector<double> workMs;
    std::vector<double> mainMs;
    int frame = 0;
    for (auto _ : state) {
        steer();
        const bool shot = !g_screenshots.empty() && frame == kShotFrame;
        if (shot) {
            const std::string label = level < 0 ? "default" : fmt::format("q{}", level);
            g->window->window().captureOnNextSwap(
                (std::filesystem::path(g_screenshots) / fmt::format("city_{}.png", label)).string());
        }
        const auto t0 = Clock::now();
        const double work0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const double main0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        g->host->frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const double work = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - work0;
        const double mainWork = cpuMs(CLOCK_THREAD_CPUTIME_ID) - main0;
        state.SetIterationTime(ms / 1000.0);
        ++frame;
        if (shot) {
            continue;
        }
        const engine::gl::RenderStats& s = renderer->stats();
        frameMs.push_back(ms);
        workMs.push_back(work);
        mainMs.push_back(mainWork);
        finishMs.push_back(s.finishMs);
        submitMs.push_back(s.submitMs);
        drawCalls.push_back(s.drawCalls);
        triangles.push_back(double(s.triangles));
        binds.push_back(s.binds.programs + s.binds.vertexArrays + s.binds.textures);
    }
    const engine::gl::RenderStats& s = renderer->stats();
    int traffic = 0;
    for (auto* manager : g->host->world().findObjectsOfType<engine::TrafficManager>()) {
        traffic += manager->carCount();
    }
    const engine::CarController* car = engine::CarController::current();
    const engine::Vec3 at = car ? car->gameObject().transform().position() : engine::Vec3(0.0f);
    state.counters["quality"] = quality;
    state.counters["median_ms"] = percentile(frameMs, 0.5);
    state.counters["p99_ms"] = percentile(frameMs, 0.99);
    state.counters["submit_ms"] = percentile(submitMs, 0.5);
    state.counters["finish_ms"] = percentile(finishMs, 0.5);
    state.counters["cpu_ms"] = percentile(workMs, 0.5);
    state.counters["main_cpu_ms"] = percentile(mainMs, 0.5);
    state.counters["draw_calls"] = percentile(drawCalls, 0.5);
    state.counters["triangles"] = percentile(triangles, 0.5);
    state.counters["binds"] = percentile(binds, 0.5);
    state.counters["traffic_cars"] = traffic;
    fmt::print(
        stderr,
        "city frame: quality {} ({}){}, {} frames, 3D view {}x{}: median {:.2f} ms, p99 {:.2f} ms "
        "(submit {:.2f}, finish {:.2f} ms median; CPU {:.2f} ms in all threads, {:.2f} in the main "
        "one); {:.0f} draw calls, {:.0f} triangles, {:.0f} "
        "binds, {} pieces drawn, {} culled; passes shadow {} main {} post {} ui {}; {} traffic cars; car at "
        "({:.0f}, {:.0f})\n",
        quality, engine::QualitySettings::level(quality).name, g_gles ? " on OpenGL ES 3.0" : "",
        frameMs.size(), s.sceneSize.x, s.sceneSize.y, percentile(frameMs, 0.5), percentile(frameMs, 0.99),
        percentile(submitMs, 0.5), percentile(finishMs, 0.5), percentile(workMs, 0.5),
        percentile(mainMs, 0.5), percentile(drawCalls, 0.5), percentile(triangles, 0.5),
        percentile(binds, 0.5), s.instances, s.culled, s.shadowPasses, s.mainPasses, s.postPasses, s.uiPasses,
        traffic, at.x, at.z);
}

} // namespace

int main(int argc, char** argv) {
    app::registerAll(); // scenes and prefabs find their kinds by name
    std::vector<char*> rest{argv[0]};
    std::string levels = "1,3,4,default";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            g_frames = std::max(10, std::atoi(argv[++i]));
        } else if (a == "--levels" && i + 1 < argc) {
            levels = argv[++i];
        } else if (a == "--gles") {
            g_gles = true;
        } else if (a == "--screenshots" && i + 1 < argc) {
            g_screenshots = argv[++i];
            std::filesystem::create_directories(g_screenshots);
        } else {
            rest.push_back(argv[i]);
        }
    }
    bench::runInAWindowSystem(argc, argv, "1920x1080x24", "city bench");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::stringstream list(levels);
    for (std::string item; std::getline(list, item, ',');) {
        const int level = item == "default" ? -1 : std::atoi(item.c_str());
        benchmark::RegisterBenchmark(("BM_CityFrame/" + item).c_str(), BM_CityFrame, level)
            ->UseManualTime()
            ->Iterations(g_frames)
            ->Unit(benchmark::kMillisecond);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    // The game ends before the process's own state (registries, SDL) goes away.
    g_game.reset();
    benchmark::Shutdown();
    return 0;
}
