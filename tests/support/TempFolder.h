#pragma once
// A folder of its own for one test or benchmark: made new and empty, removed with all it holds.
#include <filesystem>
#include <string_view>

namespace testing_support {

class TempFolder {
public:
    /// Makes `parent`/tarmac-LABEL-XXXXXX (a unique name). A folder that cannot be made throws
    /// std::runtime_error: the test fails with it, a benchmark stops.
    explicit TempFolder(std::string_view label = "test",
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    /// Removes the folder and everything in it; a removal that fails is not an error.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// `name` inside the folder.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace testing_support
