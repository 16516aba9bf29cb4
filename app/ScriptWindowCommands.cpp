#include "app/ScriptWindowCommands.h"

#include "app/ScriptDriver.h"
#include "engine/platform/Window.h"

#include <filesystem>

namespace app {

void addWindowCommands(ScriptDriver& driver, engine::Window* window) {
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
        if (!done || !saved) {
            return ScriptOutcome::fail("a screenshot in " + path,
                                       done ? "the file could not be written" : "no frame was drawn");
        }
        return ScriptOutcome::pass();
    });
}

} // namespace app
