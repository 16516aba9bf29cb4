/*
 * Reads a `key = value` file and hands each meaningful line to a callback. read() first rules out
 * things that are not regular files, then strips the comment, trims and splits each line; the
 * caller judges the content and can complain through warn().
 */
#include "engine/platform/SettingsFile.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlPolicy.h"

#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

SettingsFile::SettingsFile(std::filesystem::path file, Words words)
    : m_file(std::move(file)), m_words(words) {}

std::string_view SettingsFile::trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // Cannot be npos here, since a character to keep was found above. For " a b ", first is 1 and
    // last is 3, so three characters remain.
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool SettingsFile::read(const std::function<void(const Line&)>& onLine) const {
    const std::string shown = printableForLog(m_file.string());
    // A folder opens like a file and reads as nothing, and a pipe would block the launch.
    std::error_code ec;
    const auto status = std::filesystem::status(m_file, ec);
    // A missing file passes this test and is reported by the open below.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        log().warn("{}: '{}' is not a file; {}", m_words.what, shown, m_words.unread);
        return false;
    }
    std::ifstream in(m_file);
    if (!in) {
        log().warn("{}: cannot read '{}'; {}", m_words.what, shown, m_words.unread);
        return false;
    }
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        std::string_view rest = text;
        // The comment is cut before the split, so a `#` inside a value ends it: "k = a#b" yields
        // "a".
        if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
            rest = rest.substr(0, hash);
        }
        rest = trim(rest);
        if (rest.empty()) {
            continue;
        }
        Line line;
        line.number = number;
        // Only the first `=` splits, so "k = a=b" has the value "a=b".
        const auto eq = rest.find('=');
        line.hasEquals = eq != std::string_view::npos;
        line.key = line.hasEquals ? trim(rest.substr(0, eq)) : rest;
        line.value = line.hasEquals ? trim(rest.substr(eq + 1)) : std::string_view();
        onLine(line);
    }
    // Reaching the end of the file sets eofbit and failbit but not badbit, so a normal finish logs
    // nothing.
    if (in.bad()) {
        log().warn("{}: reading '{}' failed after line {}; {}", m_words.what, shown, number,
                   m_words.cutShort);
    }
    return true;
}

void SettingsFile::warn(const Line& line, std::string_view problem) const {
    log().warn("{}: {}:{}: {}", m_words.what, printableForLog(m_file.string()), line.number, problem);
}

} // namespace engine
