#pragma once
// Scriptable device services for tests: every answer is set by the test, every request recorded.
#include "engine/platform/DeviceServices.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace engine {

/// A test double for DeviceServices. It starts out as a networked Android phone with 3 GB of memory
/// whose clock reads kStartTime and only moves when the test moves it. openUrl() applies the same
/// link rules as a real device, but records accepted links instead of launching anything.
class FakeDevice final : public DeviceServices {
public:
    /// Where the clock starts: Monday 15 January 2024, 12:00:00 UTC.
    static constexpr std::chrono::system_clock::time_point kStartTime =
        std::chrono::sys_days{std::chrono::year{2024} / std::chrono::January / 15} + std::chrono::hours{12};

    int systemMemoryMB() const override;
    std::string operatingSystem() const override;
    RuntimePlatform platform() const override;
    Reachability internetReachability() const override;
    /// Counts the call (see vibrateCount()).
    void vibrate() override;
    /// Refuses what a real device refuses (with the same log line); records an accepted link in
    /// openedUrls() and returns true, unless setUrlLauncherAvailable(false) was called, in which case
    /// it logs, records nothing and returns false, as a device without a browser does.
    bool openUrl(const std::string& url) override;
    bool allowScheme(std::string_view scheme) override;
    void quit() override;
    bool quitRequested() const override;
    /// The scripted clock: kStartTime, moved only by setNow() and advance().
    std::chrono::system_clock::time_point now() const override;
    /// The insets setSafeAreaInsets() gave; zero at the start.
    SafeAreaInsets safeAreaInsets() const override;

    /// Sets what systemMemoryMB() reports; values below 1 are logged and ignored.
    void setSystemMemoryMB(int megabytes);
    /// Sets what operatingSystem() reports; empty text is logged and ignored.
    void setOperatingSystem(std::string text);
    /// Sets what platform() reports.
    void setPlatform(RuntimePlatform platform);
    /// Sets what internetReachability() reports from now on.
    void setInternetReachability(Reachability reachability);
    /// Whether openUrl() finds something to open accepted links with (true at the start).
    void setUrlLauncherAvailable(bool available);

    /// Sets what safeAreaInsets() reports, screen pixels. A negative or non-finite side is logged and
    /// the whole value ignored.
    void setSafeAreaInsets(SafeAreaInsets insets);

    /// Forgets a quit() request: the program was started again (the random player does this when
    /// the game quits mid-walk and it relaunches the game).
    void clearQuitRequest();

    /// Moves the clock to `time`, earlier or later (players do set their phone's clock back).
    void setNow(std::chrono::system_clock::time_point time);
    /// Moves the clock by `step`; a negative step moves it back.
    void advance(std::chrono::system_clock::duration step);

    /// How many times vibrate() has been called.
    int vibrateCount() const;
    /// Every link openUrl() accepted, oldest first.
    const std::vector<std::string>& openedUrls() const;

private:
    int m_memoryMB = 3072;
    std::string m_operatingSystem = "Android OS 8.1.0 / API-27";
    RuntimePlatform m_platform = RuntimePlatform::Android;
    Reachability m_reachability = Reachability::ViaLocalAreaNetwork;
    bool m_launcherAvailable = true;
    std::chrono::system_clock::time_point m_now = kStartTime;
    int m_vibrateCount = 0;
    std::vector<std::string> m_openedUrls;
    SafeAreaInsets m_safeArea;
    std::vector<std::string> m_extraSchemes;
    std::atomic<bool> m_quitRequested{false};
};

} // namespace engine
