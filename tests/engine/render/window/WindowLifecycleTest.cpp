// A real window's part in the app's lifecycle: SDL's app events and the window going out of sight
// reach the one lifecycle as they are pumped, and a low-memory warning's drop of the renderer's
// text and picture textures is made good on the next frame.
#include "../DemoScene.h"

#include "OpenWindowTest.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using engine::AppLifecycle;
using engine::LifecycleEvent;

// Queues SDL app and window events, pumps them, and compares what the shared AppLifecycle told a
// listener, in order, with the expected list. The listener appends to `heard`, which builds up
// over several pumps until a test clears it. The last test uses the same window to draw a scene,
// empties the renderer's caches between two frames and compares the title's pixels.
class WindowLifecycleTest : public window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        AppLifecycle::current().resetState();
        // Listening starts after the base has pumped the opening events and the state is reset, so
        // `heard` begins empty.
        m_listener = AppLifecycle::current().listen([this](LifecycleEvent e) { heard.push_back(e); });
    }
    void TearDown() override {
        // The listener holds `this`, so it must go before the fixture does.
        AppLifecycle::current().unlisten(m_listener);
        AppLifecycle::current().resetState();
    }

    // `windowEvent` counts only when `type` is SDL_WINDOWEVENT; for app events it is left unused.
    void push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.common.timestamp = SDL_GetTicks();
        if (type == SDL_WINDOWEVENT) {
            e.window.windowID = SDL_GetWindowID(window->handle());
            e.window.event = windowEvent;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::vector<LifecycleEvent> heard;

private:
    int m_listener = 0;
};

TEST_F(WindowLifecycleTest, AppEventsAndAHiddenWindowReachTheLifecycleWhenPumped) {
    using V = std::vector<LifecycleEvent>;
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERBACKGROUND);
    EXPECT_TRUE(heard.empty()) << "nothing is told before the pump";
    window->pumpEvents();
    EXPECT_EQ(heard, V{LifecycleEvent::EnterBackground}) << "the pair is one background";
    EXPECT_TRUE(AppLifecycle::current().inBackground());
    push(SDL_APP_LOWMEMORY);
    push(SDL_APP_WILLENTERFOREGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    window->pumpEvents();
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(heard, (V{LifecycleEvent::EnterBackground, LifecycleEvent::LowMemory,
                        LifecycleEvent::EnterForeground}));
    heard.clear();
    // The desktop's background: minimised (hidden too) and back.
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    window->pumpEvents();
    // Two window events, hidden and minimised, make one entry into the background.
    EXPECT_EQ(heard, V{LifecycleEvent::EnterBackground});
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    window->pumpEvents();
    EXPECT_EQ(heard, (V{LifecycleEvent::EnterBackground, LifecycleEvent::EnterForeground}));
    EXPECT_FALSE(AppLifecycle::current().inBackground());
}

TEST_F(WindowLifecycleTest, DroppedTextAndPicturesAreDrawnAgainOnTheNextFrame) {
    // Declared in the test, the world is destroyed before the fixture's window, on which its
    // renderer draws.
    testing_support::TestWorld tw;
    engine::UiSystem::install(tw.world());
    engine::Renderer* renderer = tw->addSystem(std::make_unique<engine::Renderer>(*window));
    ASSERT_TRUE(renderer->ok());
    // The renderer must not show the frame itself: `draw` reads the pixels first and swaps
    // afterwards, as a back buffer's contents are not kept over a swap.
    renderer->setPresent(false);
    render_test::DemoScene scene = render_test::buildDemoScene(tw.world());
    const auto draw = [&] {
        window->pumpEvents();
        tw.step();
        engine::PixelImage img = window->readPixels();
        window->swap();
        return img;
    };
    // The title's rect on the top bar, in window pixels (the window is the canvas's size).
    const engine::Rect r = scene.title->rect();
    const auto region = [&r](const engine::PixelImage& img) {
        std::vector<uint8_t> out;
        for (int y = int(r.y); y < int(r.y + r.h); ++y) {
            // Four bytes a pixel, row after row: x 20, y 10 in a picture 1280 wide starts at byte
            // (10 * 1280 + 20) * 4 = 51280.
            const size_t row = (size_t(y) * size_t(img.width) + size_t(r.x)) * 4;
            out.insert(out.end(), img.rgba.begin() + long(row),
                       img.rgba.begin() + long(row + size_t(r.w) * 4));
        }
        return out;
    };
    draw();
    const engine::PixelImage before = draw();
    // `region` uses the canvas rect as pixels without scaling, which holds only at this width.
    ASSERT_EQ(before.width, 1280);
    EXPECT_GE(renderer->dropCaches(), 2u) << "the demo's texts were cached";
    EXPECT_EQ(renderer->dropCaches(), 0u) << "nothing is left after a drop";
    const engine::PixelImage after = draw();
    // Byte for byte, but within the title's rect only; changes elsewhere in the scene do not
    // count.
    EXPECT_EQ(region(after), region(before)) << "the title looks as it did before the drop";
    EXPECT_GE(renderer->dropCaches(), 2u) << "the frame after the drop rendered the texts again";
}

} // namespace
