#pragma once
// What the game asks of the device it runs on: memory, system text, network, vibration, links,
// quitting and the date. One device per process; the game reaches it through current().
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

/// The kind of program the game is running as.
enum class RuntimePlatform {
    LinuxPlayer,   ///< the desktop Linux build
    WindowsPlayer, ///< a desktop Windows build
    OSXPlayer,     ///< a desktop macOS build
    Android,       ///< an Android phone or tablet
    IPhonePlayer,  ///< an iPhone or iPad
    Editor,        ///< running inside a development tool rather than as a shipped build
};

/// How the device can reach the internet right now.
enum class Reachability {
    NotReachable,          ///< no usable network
    ViaCarrierDataNetwork, ///< mobile data only (may cost the player money)
    ViaLocalAreaNetwork,   ///< wired or Wi-Fi network
};

/// The strips along the screen's edges where a notch, a camera hole or rounded corners hide part
/// of the picture, in screen pixels of the current orientation. Zero on every side where nothing is
/// hidden (the desktop).
struct SafeAreaInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    /// Exact comparison of all four sides.
    bool operator==(const SafeAreaInsets&) const = default;
};

/// The device services. Implementations: DesktopDevice (real) and FakeDevice (scriptable, for tests).
/// Called from the main thread unless a method says otherwise.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    /// The process's device: the one last given to setCurrent(), or a built-in DesktopDevice
    /// (created on first use) when none is set. Safe to call from any thread.
    static DeviceServices& current();

    /// Makes `device` the process's device; nullptr goes back to the built-in desktop one. Does not
    /// take ownership: the caller keeps `device` alive until it is replaced or cleared.
    static void setCurrent(DeviceServices* device);

    /// Total physical memory in MB (the figure a phone reports as its system memory size); > 0.
    virtual int systemMemoryMB() const = 0;

    /// One line describing the system, as a phone reports it ("Android OS 8.1.0 / API-27") or, on
    /// the desktop, kernel and distribution ("Linux 6.1 Debian 12"). Never empty.
    virtual std::string operatingSystem() const = 0;

    /// What kind of program this is; fixed for the life of the process.
    virtual RuntimePlatform platform() const = 0;

    /// The network as it is now; may change from call to call. Never blocks on the network.
    virtual Reachability internetReachability() const = 0;

    /// Gives one short vibration; does nothing (besides a log line) where the device has no motor.
    virtual void vibrate() = 0;

    /// Hands `url` to the system's browser or store app without blocking the frame. Only links that
    /// pass vetUrl() with this device's allowed schemes are opened; anything else is refused with a
    /// log line. Returns true when the link was handed over (not that a page appeared).
    virtual bool openUrl(const std::string& url) = 0;

    /// Lets openUrl() open links of `scheme` too (e.g. "market" for store pages), besides http and
    /// https. Returns false with a log line for names addAllowedScheme() refuses.
    virtual bool allowScheme(std::string_view scheme) = 0;

    /// Asks the program to end; the main loop reads quitRequested() and stops after the frame.
    /// Safe to call from any thread (e.g. a signal-watching one on the desktop).
    virtual void quit() = 0;

    /// True once quit() has been called. Safe to call from any thread.
    virtual bool quitRequested() const = 0;

    /// The device's wall-clock date and time. Game logic reads dates only through this (never the
    /// system clock itself) so tests can set and advance it.
    virtual std::chrono::system_clock::time_point now() const = 0;

    /// The screen's hidden edges as the system reports them now (they move when the phone turns);
    /// the interface keeps its controls inside them. All zero unless a device says otherwise.
    virtual SafeAreaInsets safeAreaInsets() const { return {}; }

protected:
    DeviceServices() = default;
};

} // namespace engine
