/*
 * Creates a uniquely named directory and ties its life to the object's.
 */
#include "support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder(std::string_view label, const std::filesystem::path& parent) {
    std::string pattern = (parent / ("tarmac-" + std::string(label) + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace testing_support
