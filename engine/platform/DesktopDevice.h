#pragma once
// The device services of the desktop Linux build, read from the running system.
#include "engine/platform/DeviceServices.h"

#include <sys/types.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The real device on desktop Linux. Memory and system text are read once, at construction;
/// reachability is looked up on every call. Links open through `xdg-open` (or the opener given to
/// the constructor), started directly, never through a shell.
class DesktopDevice final : public DeviceServices {
public:
    /// `urlOpener` is the program openUrl() starts with the link as its only argument: a name looked
    /// up on PATH, or a path when it holds a '/'. Tests pass a stand-in so no browser opens.
    explicit DesktopDevice(std::string urlOpener = "xdg-open");
    /// Reaps launched openers that have finished, silently; any still running are left to the system.
    ~DesktopDevice() override;

    int systemMemoryMB() const override;
    std::string operatingSystem() const override;
    /// Always RuntimePlatform::LinuxPlayer.
    RuntimePlatform platform() const override;
    /// ViaLocalAreaNetwork when a non-loopback interface is up and running with an IPv4 or IPv6
    /// address, else NotReachable (a desktop has no carrier network).
    Reachability internetReachability() const override;
    /// Logs one line: a desktop has no vibration motor.
    void vibrate() override;
    /// Starts the opener with the vetted link and returns at once; false (with a log line) when the
    /// link is refused, the opener is not installed or cannot be started. Finished openers are
    /// reaped without waiting on later calls, and one that fails is logged then.
    bool openUrl(const std::string& url) override;
    bool allowScheme(std::string_view scheme) override;
    void quit() override;
    bool quitRequested() const override;
    /// The system clock.
    std::chrono::system_clock::time_point now() const override;

    /// The operatingSystem() text for a kernel release (uname -r, e.g. "6.1.0-18-amd64") and the
    /// contents of os-release: "Linux <major.minor>" then the first word of NAME and VERSION_ID, each
    /// left out when missing ("Linux 6.1 Debian 12", "Linux 6.7 Arch", "Linux").
    static std::string describeSystem(std::string_view kernelRelease, std::string_view osRelease);

private:
    void reapFinishedOpeners();
    std::string findOpener() const;

    std::string m_urlOpener;
    int m_memoryMB = 0;
    std::string m_operatingSystem;
    std::vector<std::string> m_extraSchemes;
    std::vector<std::pair<pid_t, std::string>> m_runningOpeners; ///< pid and (log-safe) link
    std::atomic<bool> m_quitRequested{false};
};

} // namespace engine
