// The settings-file reader: which lines reach the caller and how they are split, and the log lines
// for files that cannot be read and for lines the caller refuses.
#include "engine/platform/SettingsFile.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using engine::SettingsFile;

// The first phrase opens each log line expected below and the second closes the ones about files
// that cannot be read. No expectation in these tests contains the third.
constexpr SettingsFile::Words kWords{"test settings", "using the defaults", "the rest is left out"};

// Binary mode keeps "\r\n" and the other control bytes exactly as the case spells them. Opening
// truncates, so a file name can be reused, and the temporary stream closes at the end of the
// statement, so the text is on disk before a reader opens it.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

/// Each line the reader hands over as "NUMBER:[KEY]=[VALUE]", or "NUMBER:[KEY]" when it has no '='.
std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> out;
    // Reading must report success even when no line reaches the callback, as with an empty file.
    EXPECT_TRUE(SettingsFile(file, kWords).read([&](const SettingsFile::Line& line) {
        std::string shown = std::to_string(line.number) + ":[" + std::string(line.key) + "]";
        if (line.hasEquals) {
            shown += "=[" + std::string(line.value) + "]";
        } else {
            // An absent value and an empty one look alike in the value itself, so only hasEquals
            // tells "key" from "key =". The first is shown as "1:[key]", the second as
            // "1:[key]=[]".
            EXPECT_TRUE(line.value.empty());
        }
        out.push_back(shown);
    }));
    return out;
}

// The comment goes first, then the split, then the trimming. "seed = 42   # the usual one" loses
// everything from '#', splits at '=' and is trimmed to "1:[seed]=[42]". Since the comment is cut
// before the search for '=', "key # = value" has no equals left and arrives as a bare key.
TEST(SettingsFileTest, LinesAreSplitAtTheFirstEqualsWithoutCommentsOrSpacing) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"an empty file", "", {}},
        {"blank and comment lines only", "# a comment\n\n   \n\t\r\n  # indented comment\n", {}},
        {"a plain line", "latency = 2\n", {"1:[latency]=[2]"}},
        {"no spaces", "latency=2\n", {"1:[latency]=[2]"}},
        {"tabs, spaces and a carriage return around key and value",
         " \tkey \t=\t a value  with  gaps \t\r\n",
         {"1:[key]=[a value  with  gaps]"}},
        {"a comment after the value", "seed = 42   # the usual one\n", {"1:[seed]=[42]"}},
        {"a commented-out setting", "#seed = 42\n", {}},
        {"a comment cuts a value too",
         "link = http://a.example/page#top\n",
         {"1:[link]=[http://a.example/page]"}},
        {"the first equals splits", "entry = a=b = c\n", {"1:[entry]=[a=b = c]"}},
        {"an empty key", "  = value\n", {"1:[]=[value]"}},
        {"an empty value", "key =   # nothing\n", {"1:[key]=[]"}},
        {"no equals: the whole line is the key", "  just some words  \n", {"1:[just some words]"}},
        {"a comment before any equals", "key # = value\n", {"1:[key]"}},
        {"numbers count blank and comment lines", "\n# c\na = 1\n\nb = 2\n", {"3:[a]=[1]", "5:[b]=[2]"}},
        {"the last line without a newline", "a = 1\nb = 2", {"1:[a]=[1]", "2:[b]=[2]"}},
        {"Windows line ends", "a = 1\r\nb\r\n", {"1:[a]=[1]", "2:[b]"}},
    };
    testing_support::TempFolder folder("settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / "case.conf";
        write(file, c.text);
        // The log outlives a single case, so it is emptied here; otherwise the check for no lines
        // could be tripped by something logged earlier.
        engine::clearLogLines();
        EXPECT_EQ(linesOf(file), c.lines);
        EXPECT_TRUE(engine::logLines().empty()) << "the reader itself refuses no line";
    }
}

TEST(SettingsFileTest, WhatCannotBeReadIsLoggedAndReadsAsNothing) {
    testing_support::TempFolder folder("settings");
    std::filesystem::create_directories(folder / "folder.conf");
    // Opening a pipe for reading normally waits for a writer, and this one never gets any. A
    // reader that simply opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "pipe.conf").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* before; // the log line is "test settings: BEFORE<file>AFTER"
        const char* after;
    };
    const Case cases[] = {
        {"missing.conf", "cannot read '", "'; using the defaults"},
        {"folder.conf", "'", "' is not a file; using the defaults"},
        {"pipe.conf", "'", "' is not a file; using the defaults"}, // a pipe must not block the launch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / c.name;
        engine::clearLogLines();
        int lines = 0;
        // The callback only counts, which shows that a failed read hands over nothing before it
        // returns false.
        EXPECT_FALSE(SettingsFile(file, kWords).read([&](const SettingsFile::Line&) { ++lines; }));
        EXPECT_EQ(lines, 0);
        // The whole log is compared, so exactly one line is allowed per file. For the first case
        // it is "test settings: cannot read '<path>'; using the defaults".
        EXPECT_EQ(engine::logLines(), std::vector<std::string>{"test settings: " + std::string(c.before) +
                                                               file.string() + c.after});
    }
}

TEST(SettingsFileTest, ARefusedLineIsLoggedWithItsFileAndNumber) {
    testing_support::TempFolder folder("settings");
    // A file name with a byte the log must not carry as it is.
    const auto file = folder / "odd\nname.conf";
    write(file, "# header\ngood = 1\nbad = 2\n");
    const SettingsFile reader(file, kWords);
    engine::clearLogLines();
    // The reader stays neutral about content: the callback decides that "bad" is refused and
    // reports it through the same reader. The read still returns true, because the file itself was
    // readable.
    EXPECT_TRUE(reader.read([&](const SettingsFile::Line& line) {
        if (line.key == "bad") {
            reader.warn(line, "no such setting");
        }
    }));
    EXPECT_EQ(engine::logLines(), std::vector<std::string>{"test settings: " + folder.path().string() +
                                                           "/odd\\x0aname.conf:3: no such setting"});
}

TEST(SettingsFileTest, TrimTakesOnlyTheSpacingAround) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // Space, tab, carriage return and newline are stripped at both ends, while the space inside "a
    // b" stays. A vertical tab is not among the stripped characters, so "\va\v" comes back
    // unchanged.
    for (const auto& [text, trimmed] : {Case{"", ""}, Case{" \t\r\n", ""}, Case{"a", "a"},
                                        Case{"\t a b \r\n", "a b"}, Case{"\va\v", "\va\v"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SettingsFile::trim(text), trimmed);
    }
}

} // namespace
