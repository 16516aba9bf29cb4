#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, its event pump (which feeds
// Input::current()), buffer swaps and screenshots.
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
typedef union SDL_Event SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

/// How to open the window.
struct WindowOptions {
    std::string title = "Tarmac"; ///< window caption
    int width = 1280;             ///< window size in screen coordinates
    int height = 720;
    bool vsync = true;       ///< wait for the display on swap (off for benchmarks)
    bool fullscreen = false; ///< start in desktop fullscreen (F11 toggles)
    bool resizable = true;   ///< the player may drag its size
    bool gles = false;       ///< an OpenGL ES 3.0 context (a phone's) instead of OpenGL 3.3 core
};

/// An RGBA8 image read back from the window, rows top to bottom.
struct PixelImage {
    int width = 0;             ///< pixels
    int height = 0;            ///< pixels
    std::vector<uint8_t> rgba; ///< width x height x 4 bytes, alpha 255
};

/// How the window's positions reach Input and who follows its size. The interface owns the mapping
/// from screen pixels to its canvas and installs it (engine::installUiHooks); until then positions
/// stay screen pixels and the size is told to no one.
struct ScreenMapping {
    std::function<void(Vec2 pixels)> setScreenSize; ///< told the drawable size on start and resize
    std::function<Vec2(Vec2 screen)> toPointer;     ///< screen pixels to the positions Input reports
};

/// One open window with a current GL context. Main thread only; one per process. Under Xvfb the
/// window is real; with no display at all SDL falls back to its offscreen driver.
class Window {
public:
    /// Opens the window and makes its GL context current. Null, with one log line saying why, when
    /// SDL's video or the GL 3.3 context cannot be had.
    static std::unique_ptr<Window> open(const WindowOptions& options = {});
    /// Closes the window and its GL context (renderers on it must be gone or stay idle).
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains SDL's events, feeding Input::current(): keys (SDL keycodes; F11 toggles fullscreen and
    /// is not passed on), the mouse's left button as touch 0, screen fingers as touches 1..
    /// (FingerTracker::current()), the accelerometer's readings (Accelerometer::current(), opened
    /// with the window where the device has one) and the first game controller's axes and buttons.
    /// Positions are converted through the installed ScreenMapping (to canvas pixels), which also
    /// follows the drawable size. Focus loss releases everything held. SDL's app events and the
    /// window being minimised, hidden or restored are posted to AppLifecycle::current() (see
    /// AppLifecycle::fromSdl) as they come. Returns false once the window was asked to close (and
    /// from then on).
    /// Call once per frame, before World::frame.
    bool pumpEvents();
    /// Waits until an event is queued or `timeoutMs` milliseconds pass, leaving the event for
    /// pumpEvents (the player's loop waits so while the app is out of sight).
    void waitForEvent(int timeoutMs);
    /// Shows the drawn frame. A capture requested with captureOnNextSwap is read just before.
    void swap();

    /// Drawable size in pixels (may differ from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    /// Resizes the window to `width` × `height` screen coordinates (leaving fullscreen first) and tells
    /// the screen mapping the new drawable size at once, without waiting for the resize event. False,
    /// with a log line, for a size below 1 or one the system refuses.
    bool setSize(int width, int height);
    /// Toggles desktop fullscreen (F11 does it too).
    void setFullscreen(bool on);
    bool fullscreen() const { return m_fullscreen; }
    /// Vsync on or off; logs when the driver refuses.
    void setVsync(bool on);
    /// True once the window was asked to close.
    bool quitRequested() const { return m_quit; }
    /// Asks the window to close (pumpEvents returns false from now on).
    void requestQuit() { m_quit = true; }

    /// Reads the back buffer as drawn so far this frame (call after drawing, before swap()).
    PixelImage readPixels() const;
    /// Writes readPixels() to `path` as PNG; false, with a log line, when it cannot.
    bool savePng(const std::string& path) const;
    /// Writes `image` to `path` as PNG; false, with a log line, when it cannot.
    static bool savePng(const PixelImage& image, const std::string& path);
    /// Saves the next drawn frame to `path` just before it is shown, then calls `done(ok)`. For
    /// callers between frames (the scripted driver), when the back buffer holds nothing yet.
    void captureOnNextSwap(std::string path, std::function<void(bool ok)> done = {});

    /// Installs the mapping every window uses from then on (process-wide, like Input::current()).
    static void setScreenMapping(ScreenMapping mapping);

    /// True while a window's GL context exists. GL resources check it before freeing themselves, so
    /// a renderer that outlives its window ends quietly instead of calling into a dead context.
    static bool glContextAlive();

    /// The SDL window (for the renderer's context checks).
    SDL_Window* handle() const { return m_window; }

private:
    Window() = default;
    void dispatch(const SDL_Event& e);
    Vec2 toCanvas(float windowX, float windowY) const;
    void updateScreenSize();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_quit = false;
    bool m_fullscreen = false;
    SDL_GameController* m_controller = nullptr;
    int m_controllerId = -1;
    struct Capture {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<Capture> m_captures;
};

} // namespace engine
