// The frame-time report's file: the header, one row per frame in order, and the median and p99
// rows, which a reader compares runs by.
#include "app/FrameStats.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits on plain commas without handling quotes. A file that cannot be opened gives no rows, so
// check the row count before indexing.
std::vector<std::vector<std::string>> readCsv(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream cut(line);
        for (std::string cell; std::getline(cut, cell, ',');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// The index serves both quantile() and the cells of a CSV row. An unknown name gives the number of
// columns, one past the last valid index.
size_t column(const std::string& name) {
    const auto& names = app::FrameStats::columns();
    return size_t(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(FrameStats, RowsPerFrameThenTheMedianAndP99OfEachColumn) {
    const testing_support::TempFolder dir("frame-stats");
    const auto file = dir / "frames.csv";
    {
        // The inner scope destroys the stats before the file is read back.
        app::FrameStats stats(file);
        ASSERT_TRUE(stats.ok());
        // Frames of 1..100 ms given in a shuffled order, draw calls 2 per millisecond.
        for (int i = 0; i < 100; ++i) {
            // 37 and 100 share no factor, so the 100 steps hit each value from 1 to 100 once: 1,
            // 38, 75, 12 and so on.
            const int ms = (i * 37) % 100 + 1;
            app::FrameSample s;
            s.frameMs = ms;
            s.updateMs = 0.5;
            s.drawCalls = 2 * ms;
            s.triangles = 1000;
            s.mainPasses = 1;
            stats.add(s);
        }
        EXPECT_EQ(stats.frames(), 100u);
        // With the values 1 to 100 the quantile is a sample that occurred, 50, and not the
        // interpolated 50.5.
        EXPECT_DOUBLE_EQ(stats.quantile(column("frame_ms"), 0.5), 50.0);
        EXPECT_DOUBLE_EQ(stats.quantile(column("frame_ms"), 0.99), 99.0);
        const std::string summary = stats.finish();
        EXPECT_NE(summary.find("100 frames"), std::string::npos) << summary;
        EXPECT_EQ(stats.finish(), summary) << "a second finish adds nothing";
    }
    const auto rows = readCsv(file);
    ASSERT_EQ(rows.size(), 1u + 100u + 2u) << "header, the frames, median and p99 (written once)";
    EXPECT_EQ(rows[0], app::FrameStats::columns());
    for (size_t i = 1; i <= 100; ++i) {
        ASSERT_EQ(rows[i].size(), rows[0].size());
        EXPECT_EQ(rows[i][0], std::to_string(i - 1)) << "frames are numbered in order from 0";
    }
    // The first two rows keep arrival order, 1 then 38, so working out the quantiles must not
    // reorder the frames written.
    EXPECT_EQ(rows[1][column("frame_ms")], "1.000");
    EXPECT_EQ(rows[2][column("frame_ms")], "38.000");
    const auto& median = rows[101];
    const auto& p99 = rows[102];
    ASSERT_EQ(median.size(), rows[0].size());
    EXPECT_EQ(median[0], "median");
    EXPECT_EQ(p99[0], "p99");
    EXPECT_EQ(median[column("frame_ms")], "50.000");
    EXPECT_EQ(p99[column("frame_ms")], "99.000");
    EXPECT_EQ(median[column("draw_calls")], "100");
    // Twice the p99 time, 2 * 99. Counts are written whole, times with three decimals.
    EXPECT_EQ(p99[column("draw_calls")], "198");
    EXPECT_EQ(median[column("update_ms")], "0.500");
    EXPECT_EQ(median[column("triangles")], "1000");
    EXPECT_EQ(median[column("main_passes")], "1");
    // The samples leave this field unset, so the row shows its default.
    EXPECT_EQ(median[column("shadow_passes")], "0");
}

// The parent folder does not exist, so the file cannot be opened; adding and finishing must still
// work, and the summary still counts the one frame.
TEST(FrameStats, AFileThatCannotBeWrittenIsReportedAndNothingBreaks) {
    engine::setLogToConsole(false);
    engine::clearLogLines();
    const testing_support::TempFolder dir("frame-stats");
    app::FrameStats stats(dir / "no such folder" / "frames.csv");
    EXPECT_FALSE(stats.ok());
    EXPECT_TRUE(engine::logContains("cannot be written"));
    stats.add({});
    EXPECT_NE(stats.finish().find("1 frames"), std::string::npos);
}

} // namespace
