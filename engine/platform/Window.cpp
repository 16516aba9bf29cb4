/*
 * Opens an SDL window with an OpenGL context and feeds its events to the input, touch, sensor and
 * lifecycle objects. pumpEvents() drains SDL's queue through dispatch(), which turns mouse and
 * finger positions into pointer positions with toCanvas() and the shared ScreenMapping. Size
 * changes go the other way, through updateScreenSize() to the mapping. Screenshots are queued and
 * taken in swap(), just before the frame is shown. The context must be current for the drawing and
 * reading calls.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/Accelerometer.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FingerTracker.h"
#include "engine/platform/Input.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstring>

namespace engine {
namespace {
// True from the moment open() has a current context until just before the destructor deletes it.
bool g_contextAlive = false;

ScreenMapping& screenMapping() {
    // Built on first use, so a mapping can be set before any window exists. Either of its
    // callbacks may be empty; the code below checks before calling.
    static ScreenMapping mapping;
    return mapping;
}
} // namespace

// Replaces the mapping without telling it the current size; that happens at the next
// updateScreenSize(), such as the one in open().
void Window::setScreenMapping(ScreenMapping mapping) {
    screenMapping() = std::move(mapping);
}

bool Window::glContextAlive() {
    return g_contextAlive;
}

// Returns null after logging when SDL, the window or the context fails. The order matters: hints
// come before SDL starts, and context attributes before the window is created, because SDL uses
// them when choosing its pixel format.
std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    // Touches arrive as touches; letting SDL also fake mouse clicks from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A phone's accelerometer is read as a sensor (Accelerometer); as a joystick too it would be a
    // second, stray input device.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        log().error("window: SDL video could not start: {}", SDL_GetError());
        return nullptr;
    }
    if (options.gles) {
        // A phone's context: SDL asks EGL for it.
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // From here an early return runs the destructor, which releases just the parts made so far and
    // shuts the SDL subsystems down again.
    std::unique_ptr<Window> w(new Window());
    w->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
    if (!w->m_window) {
        log().error("window: could not open a {}x{} window: {}", options.width, options.height,
                    SDL_GetError());
        return nullptr;
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        log().error("window: no {} context: {}", options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                    SDL_GetError());
        return nullptr;
    }
    // Must come before the vsync setting and the glGetString calls below, which act on the current
    // context.
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    g_contextAlive = true;
    w->m_fullscreen = options.fullscreen;
    w->setVsync(options.vsync);
    // Asks for the real drawable size, which may differ from the requested one on a high-density
    // or fullscreen display.
    w->updateScreenSize();
    // Tilt steering reads the accelerometer, where the device has one.
    Accelerometer::current().open();
    Accelerometer::current().setOrientation(
        SDL_GetDisplayOrientation(SDL_GetWindowDisplayIndex(w->m_window)));
    log().info("window: {}x{} on '{}', GL {} ({})", options.width, options.height,
               SDL_GetCurrentVideoDriver(), reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

// Releases in reverse order of creation: the context goes before its window, and both before the
// video subsystem. Null members are skipped, so it also serves a half-opened window.
Window::~Window() {
    Accelerometer::current().close();
    if (m_controller) {
        SDL_GameControllerClose(m_controller);
    }
    if (m_context) {
        // Cleared before the deletion, so glContextAlive() is already false when the GL objects
        // vanish with the context.
        g_contextAlive = false;
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// A refusal is only logged, since drivers may impose their own setting; the game then runs at
// whatever pace the driver gives.
void Window::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        log().info("window: the driver keeps its own vsync setting ({})", SDL_GetError());
    }
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log().warn("window: fullscreen {} refused: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    // Changed only when SDL agreed, so the next F11 toggles from the state the window is really
    // in.
    m_fullscreen = on;
    updateScreenSize();
}

// Returns true only if the window ends up at exactly the requested size. When 1920x1080 is asked
// for and the system gives 1920x1017, the result is false, but the mapping still learns the actual
// size.
bool Window::setSize(int width, int height) {
    if (width < 1 || height < 1) {
        log().warn("window: ignoring size {}x{}", width, height);
        return false;
    }
    // A desktop-fullscreen window keeps the size of the desktop, so it must be windowed before a
    // new size can show.
    if (m_fullscreen) {
        setFullscreen(false);
    }
    SDL_SetWindowSize(m_window, width, height);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (w != width || h != height) {
        log().warn("window: asked for {}x{}, the system gave {}x{}", width, height, w, h);
        updateScreenSize();
        return false;
    }
    updateScreenSize();
    return true;
}

// Size in pixels, which on a high-density display can be larger than the window size used by mouse
// events.
glm::ivec2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

void Window::updateScreenSize() {
    const glm::ivec2 size = drawableSize();
    // A zero size is not passed on, so the mapping keeps its last usable one.
    if (size.x > 0 && size.y > 0 && screenMapping().setScreenSize) {
        screenMapping().setScreenSize(Vec2(size));
    }
}

// Scales window units to drawable pixels, then applies the mapping. With an 800x600 window and a
// 1600x1200 drawable, (400, 150) becomes (800, 300). Without a toPointer callback, the pixel
// position is the result.
Vec2 Window::toCanvas(float windowX, float windowY) const {
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const Vec2 drawable(drawableSize());
    // At least 1, so a window of zero size does not divide by zero.
    const Vec2 screen(windowX * drawable.x / float(std::max(ww, 1)),
                      windowY * drawable.y / float(std::max(wh, 1)));
    return screenMapping().toPointer ? screenMapping().toPointer(screen) : screen;
}

// Handles everything queued before returning. m_quit is not cleared here, so once a quit has been
// seen later calls report false too.
bool Window::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        dispatch(e);
    }
    return !m_quit;
}

void Window::waitForEvent(int timeoutMs) {
    // With a null event SDL leaves the event in its queue, so the next pumpEvents() still handles
    // it.
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void Window::dispatch(const SDL_Event& e) {
    // Going to the background and back, and memory warnings, go to the app's one lifecycle.
    if (const auto lifecycle = AppLifecycle::fromSdl(e)) {
        AppLifecycle::current().post(*lifecycle);
    }
    Input& input = Input::current();
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            updateScreenSize();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Key and button ups will go to another window: nothing may stay held.
            input.releaseAll();
            FingerTracker::current().forgetAll();
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            m_quit = true;
        }
        break;
    case SDL_KEYDOWN:
        // F11 is kept by the window: neither its press nor its release reaches Input. Repeats are
        // ignored, or holding the key would flip the mode again and again.
        if (e.key.keysym.sym == SDLK_F11) {
            if (!e.key.repeat) {
                setFullscreen(!m_fullscreen);
            }
            break;
        }
        input.pressKey(e.key.keysym.sym);
        break;
    case SDL_KEYUP:
        if (e.key.keysym.sym != SDLK_F11) {
            input.releaseKey(e.key.keysym.sym);
        }
        break;
    case SDL_MOUSEMOTION:
        // Mouse events made from touches are skipped, as FingerTracker already handles the touch
        // itself.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            input.mouseMove(toCanvas(float(e.motion.x), float(e.motion.y)));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            input.mouseButtonDown(toCanvas(float(e.button.x), float(e.button.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            input.mouseButtonUp(toCanvas(float(e.button.x), float(e.button.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // Finger positions are fractions of the window.
        FingerTracker::current().handle(e.tfinger, [this](Vec2 fraction) {
            int ww = 1;
            int wh = 1;
            SDL_GetWindowSize(m_window, &ww, &wh);
            // Fractions are first turned into window units, so fingers share the mouse's path: 0.5
            // of an 800-wide window is 400, which toCanvas() then scales to pixels.
            return toCanvas(fraction.x * float(ww), fraction.y * float(wh));
        });
        break;
    case SDL_SENSORUPDATE:
        Accelerometer::current().handle(e.sensor);
        break;
    case SDL_DISPLAYEVENT:
        if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION) {
            Accelerometer::current().setOrientation(static_cast<SDL_DisplayOrientation>(e.display.data1));
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Only one controller is used at a time; others that connect while it is open are ignored.
        if (!m_controller) {
            // In this event `which` is a device index, whereas the removal, axis and button events
            // carry an instance id. The id is therefore looked up and stored for the comparisons
            // below.
            m_controller = SDL_GameControllerOpen(e.cdevice.which);
            if (m_controller) {
                m_controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_controller));
                log().info("window: game controller '{}' connected", SDL_GameControllerName(m_controller));
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (m_controller && e.cdevice.which == m_controllerId) {
            SDL_GameControllerClose(m_controller);
            m_controller = nullptr;
            m_controllerId = -1;
            // No release events follow an unplugged controller, so every axis and button is reset
            // here; otherwise a held one would stay held.
            for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
                input.setControllerAxis(a, 0.0f);
            }
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
                input.setControllerButton(b, false);
            }
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which == m_controllerId) {
            // Scales SDL's 16-bit value: 32767 gives 1.0 and 16384 about 0.5.
            input.setControllerAxis(e.caxis.axis, float(e.caxis.value) / 32767.0f);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which == m_controllerId) {
            input.setControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    default:
        break;
    }
}

// Several captures may be queued before one swap; each gets its own file, and its `done`, if
// given, runs inside swap() with the result of the save.
void Window::captureOnNextSwap(std::string path, std::function<void(bool ok)> done) {
    m_captures.push_back({std::move(path), std::move(done)});
}

void Window::swap() {
    if (!m_captures.empty()) {
        // Read before the swap, because the back buffer's contents are undefined afterwards. One
        // reading serves all queued captures.
        const PixelImage image = readPixels();
        for (Capture& c : m_captures) {
            const bool ok = savePng(image, c.path);
            if (c.done) {
                c.done(ok);
            }
        }
        m_captures.clear();
    }
    SDL_GL_SwapWindow(m_window);
}

// Returns the back buffer as opaque RGBA with the top row first. It leaves the read framebuffer at
// 0 and the pack alignment at 1.
PixelImage Window::readPixels() const {
    PixelImage image;
    const glm::ivec2 size = drawableSize();
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(size_t(size.x) * size_t(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must follow each other without padding, as the buffer is sized for that. Under an
    // alignment of 8, a 3-pixel row of 12 bytes would take 16 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The window has no meaningful alpha: a screenshot is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    // GL rows run bottom to top.
    const size_t row = size_t(size.x) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in: with 5 rows, 0 trades with 4 and 1 with 3, while the middle
    // row stays.
    for (int y = 0; y < size.y / 2; ++y) {
        uint8_t* a = image.rgba.data() + size_t(y) * row;
        uint8_t* b = image.rgba.data() + size_t(size.y - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return image;
}

bool Window::savePng(const std::string& path) const {
    // Saves what is in the back buffer now, so it belongs after drawing and before swap().
    return savePng(readPixels(), path);
}

bool Window::savePng(const PixelImage& image, const std::string& path) {
    // The byte count must match the size exactly, because SDL reads height * width * 4 bytes
    // through the bare pointer below. An empty image is refused here too.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        log().warn("screenshot: nothing to save to '{}'", path);
        return false;
    }
    // The surface borrows the pixels without copying, so `image` must outlive it. SDL wants a
    // non-const pointer, but saving only reads, and freeing the surface leaves the pixels alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log().warn("screenshot: {}", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        log().warn("screenshot: could not write '{}': {}", path, IMG_GetError());
    } else {
        log().info("screenshot: wrote '{}' ({}x{})", path, image.width, image.height);
    }
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
