// Frame time of the window program's drawing on the test ground with a car, 40 traffic cars and
// 500 boxes at 1280 x 720, time from the program's start to its first drawn frame, and resident
// memory. Needs a display: without one it runs itself again under xvfb-run (Mesa's software GL),
// or falls back to SDL's offscreen driver.
//
//   build/release/bench_RenderBench [--frames N] [--quality 0..5] [--gles] [--screenshot FILE]
//                                   [benchmark flags]
// --gles draws on an OpenGL ES 3.0 context, as a phone does.
#include "../tests/engine/render/DemoScene.h"
#include "Percentile.h"
#include "WindowedRun.h"

#include "app/Registration.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int g_frames = 600;
int g_quality = 5;
bool g_gles = false;
std::string g_screenshot;

// Seconds since this process was started by the kernel (10 ms resolution).
double secondsSinceExec() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22 is the start time in clock ticks since boot; skip past the command name's ")".
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - started;
}

double residentMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stod(line.substr(std::strlen(key))) / 1024.0;
        }
    }
    return 0;
}

using bench::percentile;

void BM_DemoSceneFrame(benchmark::State& state) {
    auto window = engine::Window::open({.title = "Tarmac render bench", .vsync = false, .gles = g_gles});
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    engine::QualitySettings::setQualityLevel(g_quality);
    testing_support::TestWorld tw;
    engine::UiSystem::install(tw.world());
    auto* renderer = tw->addSystem(std::make_unique<engine::Renderer>(*window));
    renderer->setPresent(false);
    render_test::DemoScene scene = render_test::buildDemoScene(tw.world(), 40, 500);
    std::vector<engine::GameObject*> traffic;
    for (int i = 0; i < 40; ++i) {
        traffic.push_back(tw->find("Traffic " + std::to_string(i)));
    }

    // The first frame: everything up to here is start-up (window, GL, shaders, scene, uploads).
    window->pumpEvents();
    tw.step();
    glFinish();
    const double firstFrame = secondsSinceExec();
    window->swap();

    engine::Camera* cam = scene.camera;
    std::vector<double> frameMs;
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < g_frames; ++i, ++frame) {
            const auto t0 = Clock::now();
            // Drive down the road at 72 km/h with the camera behind; traffic moves with its lane.
            const float z = float(frame) * 0.333f;
            scene.car->transform().setPosition({0.0f, 0.0f, z});
            cam->transform().setPosition({3.2f, 2.6f, z - 6.8f});
            cam->transform().lookAt({0.0f, 0.9f, z + 1.5f});
            for (size_t k = 0; k < traffic.size(); ++k) {
                engine::Transform& t = traffic[k]->transform();
                const float dir = (k % 4) < 2 ? 1.0f : -1.0f;
                t.setPosition(t.position() + engine::Vec3(0.0f, 0.0f, 0.25f * dir));
            }
            window->pumpEvents();
            tw.step();
            // Software GL queues work; finishing it makes the figure the real cost of the frame.
            glFinish();
            window->swap();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            frameMs.push_back(ms);
            state.SetIterationTime(ms / 1000.0);
        }
    }
    if (!g_screenshot.empty()) {
        window->pumpEvents();
        tw.step();
        window->savePng(g_screenshot);
    }
    const auto& stats = renderer->stats();
    state.counters["median_ms"] = percentile(frameMs, 0.5);
    state.counters["p99_ms"] = percentile(frameMs, 0.99);
    state.counters["max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["first_frame_s"] = firstFrame;
    state.counters["rss_mb"] = residentMegabytes("VmRSS:");
    state.counters["peak_rss_mb"] = residentMegabytes("VmHWM:");
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    fmt::print(
        stderr,
        "render bench: {} frames at {}x{}, quality {}{}: median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms; "
        "first frame {:.3f} s after start; resident {:.0f} MB (peak {:.0f} MB); {} draw calls, {} "
        "instances drawn, {} culled\n",
        frameMs.size(), stats.sceneSize.x, stats.sceneSize.y, g_quality, g_gles ? " (OpenGL ES 3.0)" : "",
        percentile(frameMs, 0.5), percentile(frameMs, 0.99),
        *std::max_element(frameMs.begin(), frameMs.end()), firstFrame, residentMegabytes("VmRSS:"),
        residentMegabytes("VmHWM:"), stats.drawCalls, stats.instances, stats.culled);
}
BENCHMARK(BM_DemoSceneFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    app::registerAll(); // scenes and prefabs find their kinds by name
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            g_frames = std::max(10, std::atoi(argv[++i]));
        } else if (a == "--quality" && i + 1 < argc) {
            g_quality = std::atoi(argv[++i]);
        } else if (a == "--gles") {
            g_gles = true;
        } else if (a == "--screenshot" && i + 1 < argc) {
            g_screenshot = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    bench::runInAWindowSystem(argc, argv, "1280x720x24", "render bench");
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
