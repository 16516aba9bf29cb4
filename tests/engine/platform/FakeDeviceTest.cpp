// The scriptable device: its clock, what it records, and that it refuses what a real device refuses.
#include "engine/platform/FakeDevice.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The fake's clock is a stored value, not the machine's time, so two reads in a row agree exactly.
// The expected dates are built from calendar parts, independently of the constant, so changing
// kStartTime alone fails here.
TEST(FakeDeviceTest, ClockStartsAtAFixedDateAndMovesOnlyWhenTold) {
    FakeDevice device;
    EXPECT_EQ(device.now(), sys_days{2024y / January / 15} + 12h);
    EXPECT_EQ(device.now(), FakeDevice::kStartTime);
    EXPECT_EQ(device.now(), device.now());

    device.advance(24h + 30min);
    EXPECT_EQ(device.now(), sys_days{2024y / January / 16} + 12h + 30min);
    // One nanosecond is the finest step tried: the clock now stands 88,200,000,000,001 ns past its
    // start, and coarser storage would lose the final 1.
    device.advance(1ns);
    EXPECT_EQ(device.now() - FakeDevice::kStartTime, nanoseconds(24h + 30min) + 1ns);

    // A player setting the phone's clock back must be representable.
    device.advance(-48h);
    EXPECT_LT(device.now(), FakeDevice::kStartTime);
    // Setting replaces the time outright; the earlier advances leave no offset behind.
    device.setNow(sys_days{2030y / March / 1});
    EXPECT_EQ(device.now(), sys_days{2030y / March / 1});
}

TEST(FakeDeviceTest, ReportsWhatTheTestSets) {
    FakeDevice device;
    EXPECT_EQ(device.platform(), RuntimePlatform::Android);
    EXPECT_EQ(device.operatingSystem(), "Android OS 8.1.0 / API-27");
    // Just the sign is checked, so the default amount can change without breaking this test.
    EXPECT_GT(device.systemMemoryMB(), 0);
    EXPECT_EQ(device.internetReachability(), Reachability::ViaLocalAreaNetwork);

    device.setPlatform(RuntimePlatform::IPhonePlayer);
    device.setOperatingSystem("iOS 17.2");
    device.setSystemMemoryMB(1024);
    device.setInternetReachability(Reachability::ViaCarrierDataNetwork);
    EXPECT_EQ(device.platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(device.operatingSystem(), "iOS 17.2");
    EXPECT_EQ(device.systemMemoryMB(), 1024);
    EXPECT_EQ(device.internetReachability(), Reachability::ViaCarrierDataNetwork);

    // Nonsense settings would break the "> 0" and "never empty" promises the game relies on.
    clearLogLines();
    // Both setters drop the bad value, log it and keep the previous one, hence 1024 and "iOS 17.2"
    // below.
    device.setSystemMemoryMB(0);
    device.setOperatingSystem("");
    EXPECT_EQ(device.systemMemoryMB(), 1024);
    EXPECT_EQ(device.operatingSystem(), "iOS 17.2");
    EXPECT_TRUE(logContains("0 MB"));
    EXPECT_TRUE(logContains("empty system text"));
}

TEST(FakeDeviceTest, RecordsVibrationsAndQuit) {
    FakeDevice device;
    EXPECT_EQ(device.vibrateCount(), 0);
    EXPECT_FALSE(device.quitRequested());
    device.vibrate();
    device.vibrate();
    // Quitting merely raises a flag, so the process lives on and the test can read it.
    device.quit();
    EXPECT_EQ(device.vibrateCount(), 2);
    EXPECT_TRUE(device.quitRequested());
}

// Recording comes after the link check, so the final list holds the successes in opening order.
// The market link appears once although it was tried twice, because its first try came before the
// scheme was allowed. The javascript scheme can't be allowed at all, and asking leaves it refused.
TEST(FakeDeviceTest, RecordsOnlyLinksARealDeviceWouldOpen) {
    FakeDevice device;
    clearLogLines();
    EXPECT_TRUE(device.openUrl("https://example.com/privacy"));
    EXPECT_FALSE(device.openUrl("javascript:alert(1)"));
    EXPECT_FALSE(device.openUrl("https://x; rm -rf /"));
    EXPECT_FALSE(device.openUrl("market://details?id=com.tarmac.game"));
    EXPECT_TRUE(logContains("openUrl: refused 'market://details?id=com.tarmac.game'"));

    EXPECT_TRUE(device.allowScheme("market"));
    EXPECT_FALSE(device.allowScheme("javascript"));
    EXPECT_TRUE(device.openUrl("market://details?id=com.tarmac.game"));
    EXPECT_FALSE(device.openUrl("javascript:alert(1)"));

    EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"https://example.com/privacy",
                                                             "market://details?id=com.tarmac.game"}));
}

TEST(FakeDeviceTest, WithoutALauncherGoodLinksFailAndAreNotRecorded) {
    FakeDevice device;
    device.setUrlLauncherAvailable(false);
    clearLogLines();
    EXPECT_FALSE(device.openUrl("https://example.com"));
    EXPECT_TRUE(device.openedUrls().empty());
    EXPECT_TRUE(logContains("cannot open 'https://example.com'"));

    device.setUrlLauncherAvailable(true);
    EXPECT_TRUE(device.openUrl("https://example.com"));
    // A size of 1 shows that the earlier failed attempt was not queued and replayed once the
    // launcher came back.
    EXPECT_EQ(device.openedUrls().size(), 1u);
}

} // namespace
} // namespace engine
