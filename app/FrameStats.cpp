/*
 * Writes each drawn frame to a CSV file as it comes and keeps the same numbers in memory, so that
 * quantiles can be taken over the whole run. The constructor writes the header, add() one row per
 * frame, and finish() the two summary rows, after which further samples are ignored. The frame
 * number is written but not stored, so a stored row is one shorter than the header. When the file
 * cannot be opened, rows are still collected and the summary line still has its numbers.
 */
#include "app/FrameStats.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// The order must match columns() from "frame_ms" on, since values are matched to names by position
// alone. The five times must stay in front, because cell() gives three decimals to the first five.
std::vector<double> values(const FrameSample& s) {
    return {s.frameMs,
            s.updateMs,
            s.submitMs,
            s.finishMs,
            s.swapMs,
            double(s.drawCalls),
            double(s.triangles),
            double(s.programBinds),
            double(s.vertexArrayBinds),
            double(s.textureBinds),
            double(s.shadowPasses),
            double(s.mainPasses),
            double(s.postPasses),
            double(s.uiPasses)};
}

/// Times with three decimals (microseconds), counts as whole numbers.
std::string cell(double v, size_t column) {
    return column < 5 ? fmt::format("{:.3f}", v) : fmt::format("{:.0f}", v);
}

} // namespace

const std::vector<std::string>& FrameStats::columns() {
    static const std::vector<std::string> names{
        "frame",         "frame_ms",      "update_ms",   "submit_ms",     "finish_ms",
        "swap_ms",       "draw_calls",    "triangles",   "program_binds", "vao_binds",
        "texture_binds", "shadow_passes", "main_passes", "post_passes",   "ui_passes"};
    return names;
}

FrameStats::FrameStats(std::filesystem::path file) : m_file(std::move(file)), m_out(m_file) {
    if (!m_out) {
        engine::log().error("frame stats: '{}' cannot be written; no report is kept", m_file.string());
        return;
    }
    const auto& names = columns();
    for (size_t i = 0; i < names.size(); ++i) {
        m_out << (i ? "," : "") << names[i];
    }
    m_out << '\n';
}

FrameStats::~FrameStats() {
    finish();
}

void FrameStats::add(const FrameSample& sample) {
    if (m_finished) {
        return;
    }
    std::vector<double> row = values(sample);
    if (m_out) {
        m_out << m_rows.size();
        for (size_t i = 0; i < row.size(); ++i) {
            m_out << ',' << cell(row[i], i);
        }
        m_out << '\n';
    }
    m_rows.push_back(std::move(row));
}

double FrameStats::quantile(size_t index, double q) const {
    // Column 0 is the frame number, which has no stored values; a valid index is therefore one
    // higher than the place in the row.
    if (m_rows.empty() || index == 0 || index >= columns().size()) {
        return 0.0;
    }
    std::vector<double> column;
    column.reserve(m_rows.size());
    for (const auto& row : m_rows) {
        column.push_back(row[index - 1]);
    }
    // Nearest rank: the smallest value with at least q of the frames at or below it.
    const auto rank = size_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(column.size())));
    // Ranks count from 1. With 10 rows, q 0.5 gives rank 5 and index 4, and q 0.99 gives rank 10
    // and index 9, the largest value. A q of 0 gives rank 0, held at index 0.
    const size_t at = std::min(column.size() - 1, rank > 0 ? rank - 1 : 0);
    std::nth_element(column.begin(), column.begin() + std::ptrdiff_t(at), column.end());
    return column[at];
}

std::string FrameStats::finish() {
    if (m_finished) {
        return m_summary;
    }
    m_finished = true;
    if (m_out) {
        for (const auto& [label, q] : {std::pair{"median", 0.5}, std::pair{"p99", 0.99}}) {
            m_out << label;
            for (size_t i = 1; i < columns().size(); ++i) {
                m_out << ',' << cell(quantile(i, q), i - 1);
            }
            m_out << '\n';
        }
        m_out.close();
    }
    // Built from the rows in memory, so it does not need the file, which is closed by now.
    m_summary =
        fmt::format("frame stats: {} frames to {}; frame median {:.2f} ms, p99 {:.2f} ms (update "
                    "{:.2f}, submit {:.2f}, finish {:.2f}, swap {:.2f} ms median); {:.0f} draw "
                    "calls, {:.0f} triangles median",
                    m_rows.size(), m_file.string(), quantile(1, 0.5), quantile(1, 0.99), quantile(2, 0.5),
                    quantile(3, 0.5), quantile(4, 0.5), quantile(5, 0.5), quantile(6, 0.5), quantile(7, 0.5));
    return m_summary;
}

} // namespace app
