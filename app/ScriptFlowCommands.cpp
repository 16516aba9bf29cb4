/*
 * Registers the script commands that move the game clock or look at the scene as a whole. Waits
 * given in seconds are turned into frame counts from the host's frameNanos, so they are measured
 * in frames and not by the wall clock. A waiting line is parsed again and handed back to the
 * driver between frames, which lets it use other registered commands as its condition. Word counts
 * are checked before anything is stepped or loaded.
 */
#include "app/ScriptFlowCommands.h"

#include "app/SceneDump.h"
#include "app/ScriptDriver.h"
#include "app/ScriptNumbers.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <iostream>

namespace app {
namespace {

using engine::reflect::unquote;

/// The longest `seconds` or `until ... within` a script may ask for: a day of game time.
constexpr double kMaxScriptSeconds = 86400.0;

} // namespace

void addFlowCommands(ScriptDriver& driver) {
    driver.addCommand("frames", [](ScriptDriver& d, const ScriptLine& l) {
        long long n = 0;
        if (l.words.size() != 2) {
            return ScriptOutcome::error("frames N");
        }
        if (ScriptOutcome r = readWhole(l.words[1], "a number of frames", 0, LLONG_MAX, n); !r.ok) {
            return r;
        }
        d.stepFrames(n);
        return ScriptOutcome::pass();
    });
    driver.addCommand("seconds", [](ScriptDriver& d, const ScriptLine& l) {
        double s = 0;
        if (l.words.size() != 2) {
            return ScriptOutcome::error("seconds S");
        }
        if (ScriptOutcome r = readNumber(l.words[1], "a number of seconds", 0.0, kMaxScriptSeconds, s);
            !r.ok) {
            return r;
        }
        const double frameNanos = static_cast<double>(d.host().options().frameNanos);
        // Part of a frame counts as a whole one: with 20,000,000 ns frames, 0.05 s is 2.5 frames
        // and becomes 3. Taking off 1e-9 first keeps rounding noise, such as 5.0000000001, from
        // costing a sixth frame, and 0 s still gives 0.
        d.stepFrames(static_cast<int64_t>(std::ceil(s * 1e9 / frameNanos - 1e-9)));
        return ScriptOutcome::pass();
    });
    driver.addCommand("until", [](ScriptDriver& d, const ScriptLine& l) {
        double within = 30.0;
        std::string inner = l.restAfter(1);
        // Four words is the least that can hold `until`, a one-word expectation, `within` and its
        // number. In a shorter line `within` stays part of the inner line and the limit stays at
        // 30 s.
        if (l.words.size() >= 4 && l.words[l.words.size() - 2] == "within") {
            if (ScriptOutcome r =
                    readNumber(l.words.back(), "a number of seconds", 0.0, kMaxScriptSeconds, within);
                !r.ok) {
                return r;
            }
            // The last word has just been read as a number, so the last `within` in the text is
            // the keyword; the same word inside the expectation's own text is kept.
            inner = inner.substr(0, inner.rfind("within"));
        }
        ScriptLine innerLine = ScriptLine::parse(inner, l.number);
        if (innerLine.words.empty()) {
            return ScriptOutcome::error("until LINE [within S]");
        }
        if (!d.isExpectation(innerLine.words[0])) {
            return ScriptOutcome::error(
                fmt::format("until needs an expectation, not '{}'", innerLine.words[0]));
        }
        const double frameNanos = static_cast<double>(d.host().options().frameNanos);
        const auto limit = static_cast<int64_t>(std::ceil(within * 1e9 / frameNanos));
        ScriptOutcome last = d.runLine(innerLine);
        // The expectation has already run once, so `within 0` still checks it without stepping a
        // frame. At 20,000,000 ns a frame, the default 30 s allows up to 1500 more tries.
        for (int64_t i = 0; i < limit && !last.ok; ++i) {
            d.stepFrames(1);
            last = d.runLine(innerLine);
        }
        if (!last.ok) {
            last.found += fmt::format(" (still after {} s)", within);
        }
        return last;
    });
    driver.addCommand(
        "scene",
        [](ScriptDriver& d, const ScriptLine& l) {
            if (l.words.size() != 2) {
                return ScriptOutcome::error("scene NAME");
            }
            const std::string want = unquote(l.words[1]);
            if (d.world().activeSceneName() == want) {
                return ScriptOutcome::pass();
            }
            return ScriptOutcome::fail("scene " + want, "scene " + d.world().activeSceneName());
        },
        true);
    driver.addCommand("load", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() != 2) {
            return ScriptOutcome::error("load NAME");
        }
        if (!d.world().loadScene(unquote(l.words[1]))) {
            return ScriptOutcome::error(fmt::format("no scene '{}' in the build list", unquote(l.words[1])));
        }
        d.stepFrames(1);
        return ScriptOutcome::pass();
    });
    driver.addCommand("relaunch", [](ScriptDriver& d, const ScriptLine&) {
        d.host().relaunch();
        return ScriptOutcome::pass();
    });
    driver.addCommand("dump", [](ScriptDriver& d, const ScriptLine&) {
        std::cout << dumpScene(d.world());
        return ScriptOutcome::pass();
    });
}

} // namespace app
