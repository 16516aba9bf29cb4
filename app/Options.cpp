/*
 * Turns the command line into an Options value, or stops at the first bad argument with a message
 * for the user. The arguments are walked once from left to right, and a flag that needs a value
 * takes the argument after it. Numbers go through strict readers that refuse trailing text, and
 * each flag then checks its own range. A flag given twice keeps the later value, except that
 * required modes and passed-through flags add up.
 */
#include "app/Options.h"

#include "app/ScriptNumbers.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>

namespace app {
namespace {

// The whole string must be the number: "12x", "", " 5" and "+5" fail, as does a value beyond 64
// bits. "-5" passes, so callers that want no negatives check for themselves. `out` may have
// changed even on failure ("12x" leaves 12), so use it only after true.
bool toInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Names match exactly, in lower case; `out` is written only on a match.
bool toLogLevel(const std::string& name, engine::LogLevel& out) {
    using L = engine::LogLevel;
    static constexpr std::pair<const char*, L> kNames[] = {
        {"trace", L::Trace}, {"debug", L::Debug}, {"info", L::Info},
        {"warn", L::Warn},   {"error", L::Error}, {"off", L::Off},
    };
    for (const auto& [n, level] : kNames) {
        if (name == n) {
            out = level;
            return true;
        }
    }
    return false;
}

// These limits are handed to readNumber() for --frame-ms and are spelled out again in that flag's
// message, so change both together.
constexpr double kMinFrameMs = 0.001;
constexpr double kMaxFrameMs = 1000.0;
/// Window sides, screen coordinates: from a small phone's narrow side to an 8K screen.
constexpr int kMinWindow = 240;
constexpr int kMaxWindow = 7680;

} // namespace

// Pass an empty `error`: many branches keep a text that is already there instead of writing their
// own.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index on, so the value is not read again as a flag. It takes the
        // next argument whatever it looks like, which lets "-5" reach --seed. With nothing left it
        // sets `error` and leaves `out` alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument later in the line still gives an error.
            o.help = true;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v) || !toInt(v, n) || n < 0) {
                // A missing value already has its text from value(), which is kept: a final
                // "--frames" reports "--frames needs a value", while "--frames x" gets the message
                // here. The other flags written this way work the same.
                error = error.empty() ? "--frames needs a whole number of frames" : error;
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--data-dir") {
            // An empty folder name would put the saved game wherever the program happens to start.
            if (!value(v) || v.empty()) {
                error = error.empty() ? "--data-dir needs a folder" : error;
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (a == "--scene") {
            if (!value(v)) {
                return std::nullopt;
            }
            o.scene = v;
        } else if (a == "--seed") {
            int64_t n = 0;
            if (!value(v) || !toInt(v, n)) {
                error = error.empty() ? "--seed needs a number" : error;
                return std::nullopt;
            }
            // Negative seeds are accepted and wrap around, so -1 becomes the largest 64-bit value
            // and different numbers stay different seeds.
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--script") {
            if (!value(v)) {
                return std::nullopt;
            }
            o.script = v;
        } else if (a == "--frame-ms") {
            // At least a microsecond: a shorter frame would round to no time at all.
            double ms = 0;
            if (!value(v) || !readNumber(v, "a frame duration in ms", kMinFrameMs, kMaxFrameMs, ms).ok) {
                error = error.empty() ? "--frame-ms needs a duration in milliseconds (0.001 to 1000)" : error;
                return std::nullopt;
            }
            // Adding 0.5 before the cut rounds to the nearest nanosecond: 16.667 ms becomes
            // 16667000, and the smallest duration, 0.001 ms, becomes 1000.
            o.frameNanos = static_cast<int64_t>(ms * 1e6 + 0.5);
        } else if (a == "--window") {
            int w = 0;
            int h = 0;
            char x = 0;
            // A missing value is read as empty text, which fails the test below and so gets the
            // size message too.
            std::istringstream in(value(v) ? v : std::string());
            // Spaces are not skipped, so "1280 x720" fails, and the height must run to the end of
            // the text, so "1280x720p" fails as well.
            if (!(in >> std::noskipws >> w >> x >> h) || x != 'x' || !in.eof() || w < kMinWindow ||
                h < kMinWindow || w > kMaxWindow || h > kMaxWindow) {
                error =
                    fmt::format("--window needs a size WIDTHxHEIGHT, each {} to {}", kMinWindow, kMaxWindow);
                return std::nullopt;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--frame-stats") {
            if (!value(v) || v.empty()) {
                error = "--frame-stats needs a file to write";
                return std::nullopt;
            }
            o.frameStats = v;
        } else if (a == "--log-level") {
            engine::LogLevel level{};
            if (!value(v) || !toLogLevel(v, level)) {
                error =
                    error.empty() ? "--log-level needs one of trace, debug, info, warn, error, off" : error;
                return std::nullopt;
            }
            // Stays unset without the flag, which lets GameHost choose between info and debug.
            o.logLevel = level;
        } else if (a == "--random-player") {
            int64_t n = 0;
            if (!value(v) || !toInt(v, n) || n < 0) {
                error = error.empty() ? "--random-player needs a seed (a whole number from 0)" : error;
                return std::nullopt;
            }
            o.randomPlayer = static_cast<uint64_t>(n);
        } else if (a == "--steps") {
            int64_t n = 0;
            if (!value(v) || !toInt(v, n) || n < 1 || n > 100'000'000) {
                error = error.empty() ? "--steps needs a number of steps (1 to 100000000)" : error;
                return std::nullopt;
            }
            o.steps = n;
        } else if (a == "--walk-seconds" || a == "--report-every") {
            // Both flags accept 0.001 to 604800 seconds, and only the last statement tells them
            // apart.
            double s = 0;
            if (!value(v) || !readNumber(v, "seconds", 0.001, 7 * 24 * 3600.0, s).ok) {
                error = error.empty() ? a + " needs a number of seconds (above 0, at most a week)" : error;
                return std::nullopt;
            }
            (a == "--walk-seconds" ? o.walkSeconds : o.reportSeconds) = s;
        } else if (a == "--must-reach") {
            if (!value(v)) {
                return std::nullopt;
            }
            size_t start = 0;
            // The test is <= so that an empty last piece is still looked at: "1," comes round with
            // start 2, equal to the size, and the empty piece is refused. An empty list fails in
            // the same way.
            while (start <= v.size()) {
                // Without another comma the piece ends at the end of the text. For "1,3" the
                // second piece runs from 2 to 3, then start becomes 4 and the loop ends.
                const size_t comma = std::min(v.find(',', start), v.size());
                int64_t mode = 0;
                if (!toInt(v.substr(start, comma - start), mode) || mode < 1 || mode > 4) {
                    error = "--must-reach needs modes 1 to 4 separated by commas (e.g. 1,3)";
                    return std::nullopt;
                }
                o.mustReach.insert(static_cast<int>(mode));
                start = comma + 1;
            }
        } else if (a == "--first-mode") {
            int64_t n = 0;
            if (!value(v) || !toInt(v, n) || n < 1 || n > 4) {
                error = error.empty() ? "--first-mode needs a mode from 1 to 4" : error;
                return std::nullopt;
            }
            o.firstMode = static_cast<int>(n);
        } else if (a == "--walk-transcript") {
            if (!value(v)) {
                return std::nullopt;
            }
            o.walkTranscript = v;
        } else if (a == "--check-content") {
            // The folder is optional: a following flag is not taken for one.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                o.checkContent = args[++i];
                // Refused because an empty path is how the case below asks for the shipped
                // content.
                if (o.checkContent->empty()) {
                    error = "--check-content needs a folder, or nothing for the shipped content";
                    return std::nullopt;
                }
            } else {
                // Set to an empty path rather than left unset: having a value is what records that
                // the check was asked for, and checkContent() takes an empty folder as the content
                // root.
                o.checkContent = std::filesystem::path();
            }
        } else if (a.rfind("--", 0) == 0) {
            // Flags of later layers (window, benchmarks) are passed through; the host checks them.
            o.extra.push_back(a);
        } else {
            // Reached by a word that no flag before it took. A passed-through flag must therefore
            // carry its value in the same argument, as --ads-KEY=VALUE does; a separate word after
            // it would end here.
            error = "unexpected argument '" + a + "'";
            return std::nullopt;
        }
    }
    // Flags are not checked against each other: --steps without --random-player, for example, is
    // accepted here.
    return o;
}

// Written by hand, not derived from the parser: a new flag or a changed default or range has to be
// entered here as well.
std::string usage() {
    return "usage: tarmac [flags]\n"
           "  --headless          run without a window\n"
           "  --gles              draw on an OpenGL ES 3.0 context (a phone's) instead of OpenGL 3.3\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      keep the saved game in DIR\n"
           "  --scene NAME        start at scene NAME of the build list\n"
           "  --seed N            seed the random source\n"
           "  --script FILE       run a test script (see README), exit 0 when every expectation held\n"
           "  --frame-ms MS       fixed frame duration of headless and scripted runs (default 16.667)\n"
           "  --window WxH        window size (default 1280x720; 2400x1080 is a phone's shape)\n"
           "  --dump              print the scene tree with every component field at exit\n"
           "  --frame-stats FILE  write each drawn frame's times (update, draw submission, finish, swap)\n"
           "                      and counts (draw calls, triangles, binds, passes) to FILE as CSV, with\n"
           "                      median and p99 rows at the end; needs a window\n"
           "  --log-level LEVEL   trace, debug, info, warn, error or off (default info; debug for scripts)\n"
           "  --check-content [DIR]  check every content file under DIR (default assets/), print each\n"
           "                      problem, exit 1 when there is any\n"
           "  --ads-KEY=VALUE     a setting of the simulated ad networks (see assets/ads/networks.conf)\n"
           "  --random-player SEED  play a seeded random walk over every screen and mode; exit 1 on a fault\n"
           "    --steps N           actions per seed (default 2000)\n"
           "    --walk-seconds S    walk seed after seed (SEED, SEED+1, ...) for S seconds of real time\n"
           "    --report-every S    print steps, scenes visited and RSS every S seconds of real time\n"
           "    --first-mode M      each seed heads for mode M first (1 free roam, 2 pursuit, 3 bomb run,\n"
           "                        4 stunts)\n"
           "    --must-reach MODES  fail unless every full seed drove these modes (1..4, e.g. 1,3)\n"
           "    --walk-transcript FILE  write every action of the walk as a driver script line\n";
}

} // namespace app
