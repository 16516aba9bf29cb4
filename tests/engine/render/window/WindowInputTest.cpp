// The window's event pump feeding Input: keys, the mouse as touch 0 in canvas pixels, F11 kept for
// fullscreen, focus loss releasing everything, and closing.
#include "OpenWindowTest.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Queues hand-made SDL events carrying the open window's id, has the window pump them, and reads
// the outcome from the one Input::current(). Each test therefore pushes first, pumps next and
// checks last. Input::endFrame() closes a frame between a press and its release, so that a key
// going up is seen as news of the later frame. Input is shared by the tests, so it is reset both
// before and after each one.
class WindowInputTest : public window_test::OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        // A skip or a failed assertion returns only from the base SetUp, so it has to be looked
        // for here.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        engine::Input::current().reset();
    }
    void TearDown() override { engine::Input::current().reset(); }

    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // A failure here leaves only this helper; the calling test runs on without the event.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window->handle());
        e.key.keysym.sym = k;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
};

TEST_F(WindowInputTest, KeysReachInputAndF11StaysWithTheWindow) {
    key(SDL_KEYDOWN, SDLK_UP);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_F11);
    EXPECT_TRUE(window->pumpEvents());
    engine::Input& in = engine::Input::current();
    EXPECT_TRUE(in.getKey("Up"));
    EXPECT_TRUE(in.backPressed());
    EXPECT_FALSE(in.getKey(SDLK_F11));
    in.endFrame();
    key(SDL_KEYUP, SDLK_UP);
    window->pumpEvents();
    EXPECT_TRUE(in.getKeyUp("Up"));
    EXPECT_FALSE(in.getKey("Up"));
}

TEST_F(WindowInputTest, TheMouseIsTouchZeroInCanvasPixels) {
    const glm::ivec2 size = window->drawableSize();
    ASSERT_EQ(engine::Canvas::screenSize(), engine::Vec2(size)) << "the canvas follows the drawable size";
    // In a 1280 by 720 window this is (640, 180). Being off the middle in height, it would show a
    // picture flipped top to bottom, which gives 540.
    mouse(SDL_MOUSEBUTTONDOWN, size.x / 2, size.y / 4);
    window->pumpEvents();
    const auto touches = engine::Input::current().touches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].id, engine::Input::kMouseTouchId);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
    const engine::Vec2 expected = engine::Canvas::screenToCanvas({float(size.x / 2), float(size.y / 4)});
    EXPECT_NEAR(touches[0].position.x, expected.x, 1.0f);
    EXPECT_NEAR(touches[0].position.y, expected.y, 1.0f);
    engine::Input::current().endFrame();
    mouse(SDL_MOUSEBUTTONUP, size.x / 2, size.y / 4);
    window->pumpEvents();
    // The lifted touch is still listed in the frame in which it ends.
    ASSERT_EQ(engine::Input::current().touches().size(), 1u);
    EXPECT_EQ(engine::Input::current().touches()[0].phase, engine::TouchPhase::Ended);
}

TEST_F(WindowInputTest, LosingFocusReleasesHeldKeysAndClosingEndsThePump) {
    key(SDL_KEYDOWN, SDLK_SPACE);
    window->pumpEvents();
    engine::Input::current().endFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(window->handle());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    window->pumpEvents();
    EXPECT_FALSE(engine::Input::current().getKey("Space"));
    // No SDL_KEYUP was pushed, so the release comes from the focus event alone.
    EXPECT_TRUE(engine::Input::current().getKeyUp("Space"));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window->pumpEvents());
    // No second SDL_QUIT is queued: the window itself has to remember that it was closed.
    EXPECT_FALSE(window->pumpEvents()) << "stays closed";
}

} // namespace
