#pragma once
// The problems found in content files: each one names the file, the line (for text that does not
// parse) or the object, and what is wrong, and is logged as one line when it is found.
#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

/// One problem in one file.
struct Problem {
    std::string file;  ///< as given to the reader (a path under assets/, usually)
    int line = 0;      ///< 1-based, when known (parse errors); 0 otherwise
    std::string where; ///< the object path and key ("Stunt level 3/Ramp > components[0].size")
    std::string what;  ///< what is wrong, in a designer's words
    /// "assets/levels/stunt/07.json:12: ..." or "assets/...json: Stunt level 3/Ramp: ...".
    std::string text() const;
};

/// Collects the problems of one read or build, logging each as it comes (warning level).
class Report {
public:
    explicit Report(std::string file, bool log = true) : m_file(std::move(file)), m_log(log) {}

    void add(std::string where, std::string what, int line = 0);
    const std::vector<Problem>& problems() const { return m_problems; }
    bool empty() const { return m_problems.empty(); }
    size_t size() const { return m_problems.size(); }
    const std::string& file() const { return m_file; }
    /// The problems of another report, added here (already logged by it).
    void merge(const Report& other);

private:
    std::string m_file;
    bool m_log;
    std::vector<Problem> m_problems;
};

} // namespace engine::content
