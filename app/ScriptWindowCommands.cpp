/*
 * Registers the `window` and `screenshot` commands, both of which capture the window pointer, so a
 * non-null window has to outlive their use. A null pointer means a run without a window: sizing
 * then goes straight to the canvas, and a screenshot fails. A screenshot is asked for first and
 * then one frame is stepped, because the picture is taken at a buffer swap.
 */
#include "app/ScriptWindowCommands.h"

#include "app/ScriptDriver.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

#include <filesystem>
#include <string_view>

namespace app {

namespace {

/// Reads "WxH" (two whole numbers from 1 to 16384).
bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because the second
    // half "2x3" holds a non-digit.
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) {
        return false;
    }
    const auto whole = [](std::string_view s, int& out) {
        out = 0;
        for (char c : s) {
            // Testing out before it is multiplied keeps it from overflowing on long input: it is
            // at most 16384 here, so the next value is at most 163849. The final range check then
            // rejects a last digit that went past the limit, and also 0.
            if (c < '0' || c > '9' || out > 16384) {
                return false;
            }
            out = out * 10 + (c - '0');
        }
        return out >= 1 && out <= 16384;
    };
    const std::string_view view(text);
    return whole(view.substr(0, x), width) && whole(view.substr(x + 1), height);
}

} // namespace

void addWindowCommands(ScriptDriver& driver, engine::Window* window) {
    driver.addCommand("window", [window](ScriptDriver&, const ScriptLine& l) {
        int width = 0;
        int height = 0;
        if (l.words.size() != 3 || l.words[1] != "size") {
            return ScriptOutcome::error("window size WxH");
        }
        if (!parseSize(l.words[2], width, height)) {
            return ScriptOutcome::fail("a size WxH from 1x1 to 16384x16384", "'" + l.words[2] + "'");
        }
        if (window == nullptr) {
            // Nothing is drawn: the interface lays out for the size as a window of it would.
            engine::Canvas::setScreenSize({float(width), float(height)});
            return ScriptOutcome::pass();
        }
        if (!window->setSize(width, height)) {
            // Reports the size the window really has, so the script's author can see how far it
            // fell short.
            const glm::ivec2 got = window->drawableSize();
            return ScriptOutcome::fail(fmt::format("a {}x{} window", width, height),
                                       fmt::format("{}x{} (is the display big enough?)", got.x, got.y));
        }
        return ScriptOutcome::pass();
    });
    driver.addCommand("screenshot", [window](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 2) {
            return ScriptOutcome::error("screenshot FILE");
        }
        if (window == nullptr) {
            return ScriptOutcome::fail(
                "a drawn frame to save",
                "this is a --headless run: run the window program (under xvfb-run, or with "
                "SDL_VIDEODRIVER=offscreen) to take a screenshot");
        }
        const std::string path = engine::reflect::unquote(l.restAfter(1));
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        // A bare file name has an empty parent and needs no folder. The error_code overload
        // reports failure without throwing.
        if (!parent.empty()) {
            std::filesystem::create_directories(parent, ec);
        }
        bool done = false;
        bool saved = false;
        window->captureOnNextSwap(path, [&](bool ok) {
            done = true;
            saved = ok;
        });
        d.stepFrames(1);
        // Two flags tell the failures apart: done stays false if the callback never ran during the
        // step, while done without saved means the capture was tried and failed.
        if (!done || !saved) {
            return ScriptOutcome::fail("a screenshot in " + path,
                                       done ? "the file could not be written" : "no frame was drawn");
        }
        return ScriptOutcome::pass();
    });
}

} // namespace app
