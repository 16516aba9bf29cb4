// The scripted driver's handling of bad arguments: every number a line carries is checked before it
// becomes a frame count, a clock, a stored value or a canvas point, and a refused line stops the
// script with the usual report (file:line, the line, expected, found) and exit code 1.
#include "app/ScriptDriver.h"
#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "support/CapturedErrors.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using engine::Preferences;

using testing_support::CapturedErrors;

/// A launched game on the scripted device with the program's full command set.
class ScriptDriverTest : public ::testing::Test {
protected:
    // A plain scene with an interface and a car.
    testing_support::GameSession session{testing_support::GameSession::Setup{"TestGround", true}};
    // Members are initialised in declaration order, so session has to stay above these pointers,
    // which are taken from it and are good only as long as it lives. The test library builds a new
    // fixture for each test, so no test sees another's session.
    app::GameHost* host = &session.host();
    app::ScriptDriver* driver = &session.driver();
    const std::filesystem::path m_dir = session.dataDir();
};

TEST_F(ScriptDriverTest, OutOfRangeArgumentsFailWithTheReport) {
    engine::FakeDevice& device = *host->scriptedDevice();
    // Many entries sit just past a limit that the edge test below accepts: 2200-01-01T00:00:00 is
    // one second after the last accepted clock, -2147483649 is one below the lowest int, and
    // memory 0 is one below the accepted 1. Others are numbers of the wrong form, such as "1e3"
    // for an int or "1.5" for a count of frames.
    const char* lines[] = {
        // the clock: years the clock cannot hold, dates that do not exist, loose formats
        "clock set 99999999999-01-01T00:00:00",
        "clock set 2147483647-01-01T00:00:00",
        "clock set 1969-12-31T23:00:00",
        "clock set 2200-01-01T00:00:00",
        "clock set 2023-02-30T10:00:00",
        "clock set 2023-13-01T10:00:00",
        "clock set 2023-01-01T24:00:00",
        "clock set 2023-1-1T1:1:1",
        "clock set 2023-01-01T10:00:00junk",
        "clock advance nan",
        "clock advance inf",
        "clock advance -inf",
        "clock advance 1e300",
        "clock advance 9999999999",
        "clock advance -9999999999",
        // time
        "seconds nan",
        "seconds inf",
        "seconds 1e300",
        "seconds -1",
        "until scene TestGround within nan",
        "until scene TestGround within 1e300",
        "until scene TestGround within -1",
        "frames 99999999999999999999",
        "frames -1",
        "frames 1.5",
        // the store and the device: values an int does not hold
        "pref set int k 99999999999",
        "pref set int k -2147483649",
        "pref set int k 1e3",
        "pref expect int k 99999999999",
        "pref set float k nan",
        "pref set float k inf",
        "pref set float k 1e300",
        "device memory 99999999999",
        "device memory 0",
        "device memory -5",
        "device expect vibrations -1",
        "device expect vibrations 1.5",
        // a player's hands
        "pointer-down nan 5",
        "pointer-down 5 inf",
        "pointer-down 1e300 5",
        "pointer-up nan nan",
        "drive nan 0",
        "drive 0 inf",
        "drive 2 0",
    };
    // These are read once, before the loop, so a change made by any refused line fails its own
    // checks and those of the lines after it.
    const auto clockBefore = device.now();
    const int memoryBefore = device.systemMemoryMB();
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // A new capture for each line keeps one line's report from satisfying the checks of the
        // next.
        CapturedErrors errors;
        // Each line runs as a script of its own on the same driver, so a refusal must leave the
        // driver able to take the next script. The name "bad" and the single line give the "bad:1"
        // looked for below.
        EXPECT_EQ(driver->runText(std::string(line) + "\n", "bad"), 1);
        const std::string report = errors.text();
        // For "frames -1" the report must hold "bad:1: failed: frames -1", then a new line
        // starting with "  expected: ". The line is quoted exactly as it was written.
        EXPECT_NE(report.find(std::string("bad:1: failed: ") + line + "\n  expected: "), std::string::npos)
            << report;
        EXPECT_NE(report.find("\n  found:    "), std::string::npos) << report;
        EXPECT_EQ(device.now(), clockBefore) << "a refused line changes nothing";
        EXPECT_EQ(device.systemMemoryMB(), memoryBefore);
        // No entry may create the key, neither the refused "pref set" lines nor the "pref expect"
        // ones.
        EXPECT_FALSE(Preferences::hasKey("k"));
    }
}

TEST_F(ScriptDriverTest, ValuesAtTheEdgesOfTheRangesAreTaken) {
    // Order matters: each "pref expect" reads what the line before it stored, and the last memory
    // and clock lines leave the values checked after the run. Zero is accepted for "seconds" and
    // "frames", where -1 is refused above, and -3.4e38 lies just inside the range of a float. A
    // pointer may have a negative coordinate.
    const char* script = "pref set int k 2147483647\n"
                         "pref expect int k 2147483647\n"
                         "pref set int k -2147483648\n"
                         "pref expect int k -2147483648\n"
                         "pref set float f -3.4e38\n"
                         "device memory 1\n"
                         "device memory 2147483647\n"
                         "clock set 2199-12-31T23:59:59\n"
                         "clock advance -3600\n"
                         "clock set 1970-01-02T00:00:00\n"
                         "clock set 2024-02-29T10:00:00\n"
                         "clock advance 0.5\n"
                         "seconds 0\n"
                         "frames 0\n"
                         "pointer-down -1280 1440\n"
                         "pointer-up\n";
    CapturedErrors errors;
    EXPECT_EQ(driver->runText(script, "edges"), 0) << errors.text();
    EXPECT_EQ(host->scriptedDevice()->systemMemoryMB(), 2147483647);
    // The clock is read back as local time, the way the script's date is meant, so the result does
    // not depend on the machine's time zone. The half advanced after the last "clock set" leaves
    // the hour at 10.
    const std::time_t t = std::chrono::system_clock::to_time_t(host->scriptedDevice()->now());
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_year + 1900, 2024);
    // tm_mon counts from zero, so 1 is February, and day 29 exists because 2024 is a leap year.
    EXPECT_EQ(local.tm_mon, 1);
    EXPECT_EQ(local.tm_mday, 29);
    EXPECT_EQ(local.tm_hour, 10);
}

TEST_F(ScriptDriverTest, VibrationsAreCountedSinceLaunch) {
    engine::FakeDevice& device = *host->scriptedDevice();
    {
        // The inner blocks end each capture before the next one begins.
        CapturedErrors errors;
        EXPECT_EQ(driver->runText("device expect vibrations 0\n", "none"), 0) << errors.text();
    }
    // The device is called directly, not through a script line, so the count has to come from the
    // device itself.
    device.vibrate();
    device.vibrate();
    {
        CapturedErrors errors;
        EXPECT_EQ(driver->runText("device expect vibrations 2\n", "two"), 0) << errors.text();
    }
    CapturedErrors errors;
    // Two vibrations do not satisfy an expected one: the count is compared exactly, not as a
    // minimum.
    EXPECT_EQ(driver->runText("device expect vibrations 1\n", "one"), 1);
    const std::string report = errors.text();
    EXPECT_NE(report.find("expected: 1 vibrations since launch"), std::string::npos) << report;
    EXPECT_NE(report.find("found:    2"), std::string::npos) << report;
}

TEST_F(ScriptDriverTest, AFolderIsNotAScript) {
    // The folder carries a script's extension, so the name alone cannot give it away.
    std::filesystem::create_directories(m_dir / "scripts.tscript");
    CapturedErrors errors;
    // The code 2 keeps a script that could not be read apart from one whose line failed, which
    // gives 1.
    EXPECT_EQ(driver->runFile(m_dir / "scripts.tscript"), 2);
    EXPECT_NE(errors.text().find("is a folder"), std::string::npos) << errors.text();
    // On Linux a folder can be opened as a file stream and then yields no text, and a script
    // without lines has nothing to fail. This makes sure that such a run is not reported as a
    // success.
    EXPECT_EQ(errors.text().find("every expectation held"), std::string::npos);
}

} // namespace
