#pragma once
// The windowed benchmarks' figure is for a real window: with no display they run themselves again
// under a virtual X server (Mesa's software GL), or fall back to SDL's offscreen driver.
#include <fmt/core.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

/// With no DISPLAY: runs this program again under xvfb-run with a `screen` ("1280x720x24") of that
/// size and does not return; when xvfb-run cannot start, says so (as `name`) and picks the
/// offscreen driver. With a display, does nothing.
inline void runInAWindowSystem(int argc, char** argv, const char* screen, const char* name) {
    if (!std::getenv("DISPLAY") && !std::getenv("TARMAC_BENCH_UNDER_XVFB") &&
        std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        setenv("TARMAC_BENCH_UNDER_XVFB", "1", 1);
        const std::string screenArg = std::string("-screen 0 ") + screen;
        std::vector<const char*> args{"xvfb-run", "-a", "-s", screenArg.c_str()};
        for (int i = 0; i < argc; ++i) {
            args.push_back(argv[i]);
        }
        args.push_back(nullptr);
        execvp("xvfb-run", const_cast<char* const*>(args.data()));
        fmt::print(stderr, "{}: xvfb-run did not start; using the offscreen driver\n", name);
    }
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
}

} // namespace bench
