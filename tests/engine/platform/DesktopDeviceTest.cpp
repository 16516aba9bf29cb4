// The real desktop device: what it reads from this machine, and how it launches links.
#include "engine/platform/DesktopDevice.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(DesktopDeviceTest, ReadsThisMachine) {
    const auto before = std::chrono::system_clock::now();
    DesktopDevice device;
    EXPECT_GT(device.systemMemoryMB(), 0);
    EXPECT_TRUE(device.operatingSystem().starts_with("Linux")) << device.operatingSystem();
    EXPECT_EQ(device.platform(), RuntimePlatform::LinuxPlayer);
    const Reachability reach = device.internetReachability();
    EXPECT_TRUE(reach == Reachability::NotReachable || reach == Reachability::ViaLocalAreaNetwork);
    const auto now = device.now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::chrono::system_clock::now());

    clearLogLines();
    device.vibrate();
    EXPECT_TRUE(logContains("no vibration motor"));
    EXPECT_FALSE(device.quitRequested());
    device.quit();
    EXPECT_TRUE(device.quitRequested());
}

TEST(DesktopDeviceTest, DescribesKernelAndDistribution) {
    constexpr const char* kDebian =
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
        "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n";
    struct Case {
        const char* kernel;
        const char* osRelease;
        const char* text;
    };
    for (auto [kernel, osRelease, text] : {
             Case{"6.1.0-18-amd64", kDebian, "Linux 6.1 Debian 12"},
             Case{"5.15.0-91-generic", "NAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\n", "Linux 5.15 Ubuntu 22.04"},
             Case{"6.6.9-200.fc39.x86_64", "NAME='Fedora Linux'\nVERSION_ID=39\n", "Linux 6.6 Fedora 39"},
             Case{"6.7.1-arch1-1", "NAME=\"Arch Linux\"\nID=arch\n", "Linux 6.7 Arch"},
             Case{"6.1", "# comment\n\nPRETTY_NAME=\"X\"\nNAME=Alpine\nVERSION_ID=3.19.0",
                  "Linux 6.1 Alpine 3.19.0"},
             Case{"6", "", "Linux 6"},
             Case{"6.1.0-18-amd64", "", "Linux 6.1"},
             Case{"", "VERSION_ID=12\n", "Linux"},
             Case{"", "", "Linux"},
         }) {
        EXPECT_EQ(DesktopDevice::describeSystem(kernel, osRelease), text) << kernel << " / " << osRelease;
    }
}

// A folder of its own for each test that needs files, removed afterwards.
class DesktopOpenTest : public ::testing::Test {
protected:
    void SetUp() override { clearLogLines(); }

    // An executable stand-in for the system's link opener that writes its argument count and each
    // argument, one per line, to <script>.out, then exits with `exitStatus`.
    fs::path writeRecordingOpener(int exitStatus) const {
        fs::path script = folder / "record-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n"
                              << "exit " << exitStatus << "\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    testing_support::TempFolder temp{"open"};
    const fs::path folder = temp.path();
};

TEST_F(DesktopOpenTest, RefusesBadLinksBeforeLookingForAnOpener) {
    DesktopDevice device((folder / "no-such-opener").string());
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "https://x; rm -rf /", "",
                            "relative/page.html", "market://details?id=1"}) {
        EXPECT_FALSE(device.openUrl(url)) << url;
    }
    EXPECT_TRUE(logContains("openUrl: refused 'javascript:alert(1)'"));
    EXPECT_FALSE(logContains("not installed")) << "a refused link must never reach the opener";

    // A good link gets as far as the opener, which is missing here.
    EXPECT_FALSE(device.openUrl("https://example.com"));
    EXPECT_TRUE(logContains("is not installed; cannot open 'https://example.com'"));
}

TEST_F(DesktopOpenTest, MissingOpenerOnPathIsReportedNotFatal) {
    DesktopDevice device("tarmac-no-such-opener-program");
    EXPECT_FALSE(device.openUrl("https://example.com"));
    EXPECT_TRUE(logContains("'tarmac-no-such-opener-program' is not installed"));
}

TEST_F(DesktopOpenTest, LinkIsOneArgumentNoShellEverSees) {
    const fs::path opener = writeRecordingOpener(3);
    DesktopDevice device(opener.string());
    ASSERT_TRUE(device.allowScheme("market"));
    // Everything here means something to a shell: separators, substitution, quotes, globbing.
    const std::string url = "market://details?id=1&x=$(touch%20pwned);y='a'*(b)";
    ASSERT_TRUE(device.openUrl(url));

    // The opener is a real process: wait for it, bounded in count and time.
    const fs::path out = opener.string() + ".out";
    for (int i = 0; i < 500 && !fs::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(out)) << "the opener never ran";
    std::ifstream in(out);
    std::stringstream recorded;
    recorded << in.rdbuf();
    EXPECT_EQ(recorded.str(), "1\n" + url + "\n");

    // Its failure (exit 3) is reported once it has been reaped, which later calls do without blocking.
    for (int i = 0; i < 500 && !logContains("exit status 3"); ++i) {
        EXPECT_FALSE(device.openUrl("")); // refused, but still reaps finished openers first
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(logContains("the opener failed for '" + url + "' (exit status 3)"));
}

} // namespace
} // namespace engine
