/*
 * Plays the part of a device from plain members: setters script what the queries return, and
 * requests are counted or recorded for a test to read back. Links go through the same vetting and
 * scheme helpers as on the desktop device, but an accepted one ends in a list instead of a
 * browser. Setters that check their input keep the previous value when they reject the new one.
 */
#include "engine/platform/FakeDevice.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlPolicy.h"

#include <cmath>

namespace engine {

int FakeDevice::systemMemoryMB() const {
    return m_memoryMB;
}

std::string FakeDevice::operatingSystem() const {
    return m_operatingSystem;
}

RuntimePlatform FakeDevice::platform() const {
    return m_platform;
}

Reachability FakeDevice::internetReachability() const {
    return m_reachability;
}

void FakeDevice::vibrate() {
    ++m_vibrateCount;
}

bool FakeDevice::openUrl(const std::string& url) {
    if (!vetUrl(url, m_extraSchemes)) {
        return false;
    }
    // Checked after vetting, so a forbidden link is refused as such even when no launcher is
    // available.
    if (!m_launcherAvailable) {
        log().warn("openUrl: nothing on this device opens links; cannot open '{}'", printableForLog(url));
        return false;
    }
    m_openedUrls.push_back(url);
    return true;
}

bool FakeDevice::allowScheme(std::string_view scheme) {
    return addAllowedScheme(m_extraSchemes, scheme);
}

void FakeDevice::quit() {
    m_quitRequested = true;
}

void FakeDevice::clearQuitRequest() {
    // Clears the request alone; the clock, recorded links and counters carry over into the
    // relaunched game.
    m_quitRequested = false;
}

bool FakeDevice::quitRequested() const {
    return m_quitRequested;
}

std::chrono::system_clock::time_point FakeDevice::now() const {
    return m_now;
}

void FakeDevice::setSystemMemoryMB(int megabytes) {
    // Keeps the interface's promise that the memory size is above zero.
    if (megabytes < 1) {
        log().warn("FakeDevice: system memory of {} MB makes no sense; keeping {} MB", megabytes, m_memoryMB);
        return;
    }
    m_memoryMB = megabytes;
}

void FakeDevice::setOperatingSystem(std::string text) {
    if (text.empty()) {
        log().warn("FakeDevice: empty system text; keeping '{}'", m_operatingSystem);
        return;
    }
    m_operatingSystem = std::move(text);
}

void FakeDevice::setPlatform(RuntimePlatform platform) {
    m_platform = platform;
}

void FakeDevice::setInternetReachability(Reachability reachability) {
    m_reachability = reachability;
}

SafeAreaInsets FakeDevice::safeAreaInsets() const {
    return m_safeArea;
}

void FakeDevice::setSafeAreaInsets(SafeAreaInsets insets) {
    for (float side : {insets.left, insets.top, insets.right, insets.bottom}) {
        // The finiteness test is needed for NaN, which compares false with `< 0.0f` and would slip
        // through.
        if (!std::isfinite(side) || side < 0.0f) {
            log().warn("FakeDevice: ignoring safe-area insets {} {} {} {}; sides are pixels of zero or more",
                       insets.left, insets.top, insets.right, insets.bottom);
            return;
        }
    }
    // Reached only after all four sides passed, so a bad value never leaves the insets half
    // updated.
    m_safeArea = insets;
}

void FakeDevice::setUrlLauncherAvailable(bool available) {
    m_launcherAvailable = available;
}

void FakeDevice::setNow(std::chrono::system_clock::time_point time) {
    m_now = time;
}

void FakeDevice::advance(std::chrono::system_clock::duration step) {
    m_now += step;
}

int FakeDevice::vibrateCount() const {
    return m_vibrateCount;
}

const std::vector<std::string>& FakeDevice::openedUrls() const {
    return m_openedUrls;
}

} // namespace engine
