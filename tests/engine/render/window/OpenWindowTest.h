#pragma once
// A test with a real window: on this machine's display, or on SDL's offscreen driver when there is
// none but a virtual X server could be had; skipped where neither is.
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace window_test {

class OpenWindowTest : public ::testing::Test {
protected:
    /// Opens `window` and takes in what the window system sent on opening.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
                GTEST_SKIP() << "no display and no xvfb-run";
            }
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        window = engine::Window::open({.vsync = false});
        ASSERT_NE(window, nullptr);
        window->pumpEvents();
    }

    std::unique_ptr<engine::Window> window;
};

} // namespace window_test
