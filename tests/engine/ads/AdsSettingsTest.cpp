// The simulated networks' settings file and flags: good values land, bad ones are logged and change
// nothing, and the shipped file reads cleanly.
#include "engine/ads/AdsSettings.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>

namespace {

using engine::AdsSettings;

// Checks the three ways text reaches AdsSettings: set() with a key and a value, loadFile() with
// the lines of a file, and applyFlag() with a command-line flag. The tests start from
// default-built settings, feed in good or bad text, and compare the fields and the report.
// Refusals in set() and loadFile() are looked for in the process's log, so the log is cleared just
// before the call under test. In the per-network arrays index 0 is A and index 1 is B.
TEST(AdsSettingsTest, ValuesAndTheirEdges) {
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"fill.A", "off", true},
        {"fill.B", "0.25", true},
        {"fill.B", "1.5", false},
        {"fill.C", "on", false},
        {"fill.A", "maybe", false},
        {"init.B", "off", true},
        {"init.A", "2", false},
        {"showfail.B", "on", true},
        {"showfail.A", "on", false},
        {"latency", "0", true},
        {"latency", "-1", false},
        {"latency", "2.5s", false},
        {"rewarded.seconds", "0", false},
        {"interstitial.seconds", "3", true},
        {"test.banner", "", false},
        {"test.banner", "my-test-banner", true},
        {"seed", "42", true},
        {"seed", "-3", false},
        {"colour", "red", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        AdsSettings s;
        // A copy from before the call, to compare with after a refusal.
        const AdsSettings before = s;
        // The log is shared by all the cases: without this, the "ignored" of an earlier refusal
        // would pass for this one's.
        engine::clearLogLines();
        EXPECT_EQ(s.set(c.key, c.value), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(engine::logContains("ignored"));
            EXPECT_EQ(s.latencySeconds, before.latencySeconds);
            EXPECT_EQ(s.fillRate[0], before.fillRate[0]);
            EXPECT_EQ(s.fillRate[1], before.fillRate[1]);
            EXPECT_EQ(s.testUnits.banner, before.testUnits.banner);
            EXPECT_EQ(s.seed, before.seed);
        }
    }
    AdsSettings s;
    s.set("fill.B", "0.25");
    s.set("init.B", "off");
    // Names are parted by blanks, and extra blanks before, between and after them do no harm.
    s.set("rewarded.placements", "  Bonus  Rewarded_Android ");
    EXPECT_DOUBLE_EQ(s.fillRate[1], 0.25);
    EXPECT_FALSE(s.initCompletes[1]);
    EXPECT_TRUE(s.isRewardedPlacement("Bonus"));
    // A placement that is not in the list does not count as rewarded.
    EXPECT_FALSE(s.isRewardedPlacement("Interstitial_Android"));
}

TEST(AdsSettingsTest, FileLinesAndFlags) {
    const testing_support::TempFolder folder("ads");
    const auto file = folder / "networks.conf";
    {
        std::ofstream out(file);
        // The report counts lines from 1, with comments and blank lines included: the comment is
        // 1, the blank 2, latency 3, fill.A 4, the line with no equals sign 5 and fill.B 6.
        out << "# comment\n\nlatency = 0.5   # trailing comment\nfill.A = off\nthis line has no "
               "equals\nfill.B = lots\n";
    }
    AdsSettings s;
    engine::clearLogLines();
    // Bad lines do not fail the file: it still counts as loaded, and its good lines take effect.
    EXPECT_TRUE(s.loadFile(file));
    EXPECT_DOUBLE_EQ(s.latencySeconds, 0.5);
    EXPECT_DOUBLE_EQ(s.fillRate[0], 0.0);
    EXPECT_DOUBLE_EQ(s.fillRate[1], 1.0);
    EXPECT_TRUE(engine::logContains(":5: expected 'key = value'"));
    EXPECT_TRUE(engine::logContains(":6: line ignored"));

    EXPECT_TRUE(s.applyFlag("--ads-init.A=off"));
    EXPECT_FALSE(s.initCompletes[0]);
    // A flag given after the file overrides it: the latency goes from 0.5 to 3.
    EXPECT_TRUE(s.applyFlag("--ads-latency=3"));
    EXPECT_DOUBLE_EQ(s.latencySeconds, 3.0);
    EXPECT_FALSE(s.applyFlag("--seed=3")); // not ours
    EXPECT_FALSE(s.applyFlag("--ads-latency"));
    EXPECT_FALSE(s.loadFile("/nonexistent/networks.conf"));
}

// A refused flag returns false whatever the reason, so only the problem text can tell a bad value,
// a missing value and an unknown name apart. The cases cover the three, and each expects just a
// part of the text.
TEST(AdsSettingsTest, AFlagWithABadValueIsReportedAsABadValueNotAnUnknownFlag) {
    struct Case {
        const char* flag;
        const char* problem; // part of the report
    };
    const Case cases[] = {
        {"--ads-latency=-1", "bad value '-1' for --ads-latency: expected seconds from 0 to 3600"},
        {"--ads-fill.A=maybe", "bad value 'maybe' for --ads-fill.A"},
        {"--ads-rewarded.seconds=0", "bad value '0' for --ads-rewarded.seconds"},
        {"--ads-seed=-3", "bad value '-3' for --ads-seed"},
        {"--ads-latency", "--ads-latency needs a value: --ads-latency=VALUE"},
        {"--ads-rewarded.placements", "needs a value"},
        {"--ads-colour=red", "unknown flag --ads-colour=red"},
        {"--ads-fill.C=on", "unknown flag --ads-fill.C=on"},
        {"--seed=3", "unknown flag --seed=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        AdsSettings s;
        std::string problem;
        EXPECT_FALSE(s.applyFlag(c.flag, &problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // A known flag with a bad value must not also be called unknown, which would send the user
        // looking for a spelling mistake.
        if (std::string_view(c.problem).starts_with("bad value")) {
            EXPECT_EQ(problem.find("unknown"), std::string::npos) << problem;
        }
        EXPECT_EQ(s.latencySeconds, AdsSettings{}.latencySeconds);
        EXPECT_EQ(s.rewardedPlacements, AdsSettings{}.rewardedPlacements) << "a refused flag changes nothing";
    }
}

TEST(AdsSettingsTest, SomethingThatIsNotAFileGivesTheDefaultsWithALogLine) {
    const testing_support::TempFolder folder("ads");
    // A directory bearing the name of a settings file.
    std::filesystem::create_directories(folder / "networks.conf");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so a plain open would hang the test. The loop needs the pipe to exist, hence the
    // assertion.
    ASSERT_EQ(::mkfifo((folder / "pipe.conf").c_str(), 0600), 0);
    for (const char* name : {"networks.conf", "pipe.conf"}) {
        SCOPED_TRACE(name);
        AdsSettings s;
        engine::clearLogLines();
        EXPECT_FALSE(s.loadFile(folder / name)); // the pipe must not block
        EXPECT_TRUE(engine::logContains("is not a file; using the defaults"));
        EXPECT_EQ(s.latencySeconds, AdsSettings{}.latencySeconds);
    }
}

TEST(AdsSettingsTest, TheShippedFileReadsWithoutComplaint) {
    AdsSettings s;
    engine::clearLogLines();
    ASSERT_TRUE(s.loadFile(AdsSettings::defaultFile()));
    // These two words mark the complaints about lines: a refused value logs "ignored", and a line
    // without an equals sign logs "expected 'key = value'".
    EXPECT_FALSE(engine::logContains("ignored"));
    EXPECT_FALSE(engine::logContains("expected"));
    EXPECT_TRUE(s.isRewardedPlacement("Rewarded_Android"));
    EXPECT_EQ(s.testUnits.rewarded, "a-test/rewarded");
}

} // namespace
