#pragma once
// The scripted driver's parse step: script text to numbered lines of words. It touches no game
// state and needs nothing of the game, so it builds and can be checked on its own.
#include <cstddef>
#include <string>
#include <vector>

namespace app {

/// One parsed script line: its words (quoted words keep their quotes) and the raw text.
struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;
    /// The raw text after the first `n` words (for values with spaces, such as "(1, 2, 3)").
    std::string restAfter(size_t n) const;

    /// One line of a script, numbered `number`: the comment cut off, trailing blanks dropped, the
    /// rest split into words. A line with no words is blank or comment-only.
    static ScriptLine parse(const std::string& raw, int number);
    /// The command lines of a whole script, in order, numbered from 1 as in the file (blank and
    /// comment-only lines left out, a trailing CR dropped).
    static std::vector<ScriptLine> parseScript(const std::string& text);
};

} // namespace app
