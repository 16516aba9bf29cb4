#pragma once
// The window program's frame-time report (--frame-stats FILE): one CSV row per drawn frame with
// where its time went and what it drew, and the median and 99th percentile of every column.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app {

/// One drawn frame. Times in milliseconds of real time.
struct FrameSample {
    double frameMs = 0.0;  ///< the whole frame, World::frame from start to end
    double updateMs = 0.0; ///< everything but drawing: events, physics, components, the interface
    double submitMs = 0.0; ///< building and sending the GL commands
    double finishMs = 0.0; ///< waiting for the driver to draw them (glFinish)
    double swapMs = 0.0;   ///< showing the frame
    int drawCalls = 0;
    int64_t triangles = 0;
    int programBinds = 0;
    int vertexArrayBinds = 0;
    int textureBinds = 0;
    int shadowPasses = 0;
    int mainPasses = 0;
    int postPasses = 0;
    int uiPasses = 0;
};

/// Writes the report as frames come (a run that is killed keeps the rows so far) and adds the
/// summary rows at finish(). Main thread only.
class FrameStats {
public:
    /// Opens `file` for writing and writes the header line; ok() is false (logged) when it cannot.
    explicit FrameStats(std::filesystem::path file);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    bool ok() const { return m_out.good(); }
    /// The column names of the header line, in order; the first is "frame".
    static const std::vector<std::string>& columns();
    /// Appends `sample` as the row of the next frame (numbered from 0).
    void add(const FrameSample& sample);
    /// Rows written so far.
    size_t frames() const { return m_rows.size(); }
    /// Median (q 0.5) or other quantile of column `index` of columns() over the rows so far, by the
    /// nearest rank; 0 with no rows.
    double quantile(size_t index, double q) const;
    /// Appends the "median" and "p99" rows and closes the file; returns a one-line summary for the
    /// log. Later calls do nothing and return the same line. The destructor calls it.
    std::string finish();

private:
    std::filesystem::path m_file;
    std::ofstream m_out;
    std::vector<std::vector<double>> m_rows; ///< per frame, the columns after "frame"
    std::string m_summary;
    bool m_finished = false;
};

} // namespace app
