// Which device the process talks to.
#include "engine/platform/DeviceServices.h"
#include "engine/platform/FakeDevice.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DeviceServicesTest, CurrentIsTheBuiltInDesktopUntilAnotherIsSet) {
    DeviceServices::setCurrent(nullptr);
    DeviceServices& builtIn = DeviceServices::current();
    EXPECT_EQ(builtIn.platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(&DeviceServices::current(), &builtIn);

    FakeDevice fake;
    DeviceServices::setCurrent(&fake);
    EXPECT_EQ(&DeviceServices::current(), &fake);
    DeviceServices::current().vibrate();
    EXPECT_EQ(fake.vibrateCount(), 1);

    // Clearing goes back to the same built-in device, not a fresh one that forgot its state.
    DeviceServices::setCurrent(nullptr);
    EXPECT_EQ(&DeviceServices::current(), &builtIn);
}

} // namespace
} // namespace engine
