#pragma once
// The small `key = value` files the platform and the game read their settings from
// (assets/ads/networks.conf, assets/crosspromo/crosspromo.conf): one reader, so every such file has
// the same comment, blank-line and spacing rules, and the same log lines when it cannot be read.
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

/// Reads one settings file line by line. `#` starts a comment that runs to the end of the line;
/// spaces, tabs and carriage returns around a line, a key and a value do not count; blank and
/// comment-only lines are skipped. What the keys mean is the caller's: it gets each remaining line
/// split at its first `=` and says what it refuses with warn().
class SettingsFile {
public:
    /// How the log names the file's contents and what the caller falls back on. The views must
    /// outlive the reader (string literals in practice).
    struct Words {
        std::string_view what;     ///< starts every log line, e.g. "ads settings"
        std::string_view unread;   ///< when the file cannot be read at all, e.g. "using the defaults"
        std::string_view cutShort; ///< when reading stops part way, e.g. "the rest keeps the defaults"
    };

    /// One line that holds something other than a comment.
    struct Line {
        int number = 0;         ///< 1-based, counting every line of the file
        std::string_view key;   ///< trimmed text before the first `=`; the whole line when it has none
        std::string_view value; ///< trimmed text after the first `=`; empty when the line has none
        bool hasEquals = false; ///< whether the line holds an `=` at all
    };

    /// A reader of `file`; nothing is opened before read().
    SettingsFile(std::filesystem::path file, Words words);

    /// Calls `onLine` for each line in file order; the views in a Line are valid during that call
    /// only. Something that is not a regular file (a folder, a pipe: it would block) or a file that
    /// cannot be opened is logged and read as nothing: returns false then. A read that fails part way
    /// is logged after the lines before it were handed over; that still returns true.
    bool read(const std::function<void(const Line&)>& onLine) const;

    /// Logs "WHAT: FILE:NUMBER: PROBLEM" for a line the caller does not take.
    void warn(const Line& line, std::string_view problem) const;

    /// `text` without the spaces, tabs, carriage returns and newlines around it.
    static std::string_view trim(std::string_view text);

    /// The file this reader reads.
    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file;
    Words m_words;
};

} // namespace engine
