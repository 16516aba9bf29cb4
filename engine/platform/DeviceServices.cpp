/*
 * Holds the process-wide choice of device: a pointer set from outside wins, and otherwise a
 * desktop device built on first request answers.
 */
#include "engine/platform/DeviceServices.h"

#include "engine/platform/DesktopDevice.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<DeviceServices*> g_current{nullptr};

DeviceServices& builtInDevice() {
    static DesktopDevice device;
    return device;
}

} // namespace

DeviceServices& DeviceServices::current() {
    // Pairs with the release store in setCurrent(), so a thread that sees the pointer also sees
    // the device's prior setup.
    DeviceServices* device = g_current.load(std::memory_order_acquire);
    return device != nullptr ? *device : builtInDevice();
}

void DeviceServices::setCurrent(DeviceServices* device) {
    g_current.store(device, std::memory_order_release);
}

} // namespace engine
