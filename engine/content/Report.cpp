/*
 * Builds the text of content problems and collects them for one file; add logs a problem as it
 * stores it, while merge only copies.
 */
#include "engine/content/Report.h"

#include "engine/core/Log.h"

#include <fmt/core.h>

namespace engine::content {

std::string Problem::text() const {
    if (line > 0) {
        return where.empty() ? fmt::format("{}:{}: {}", file, line, what)
                             : fmt::format("{}:{}: {}: {}", file, line, where, what);
    }
    return where.empty() ? fmt::format("{}: {}", file, what) : fmt::format("{}: {}: {}", file, where, what);
}

void Report::add(std::string where, std::string what, int line) {
    Problem p{m_file, line, std::move(where), std::move(what)};
    if (m_log) {
        // Has to come before the move below, which takes the strings of p.
        log().warn(p.text());
    }
    m_problems.push_back(std::move(p));
}

void Report::merge(const Report& other) {
    m_problems.insert(m_problems.end(), other.m_problems.begin(), other.m_problems.end());
}

} // namespace engine::content
