/*
 * Turns script text into numbered lines of words and can hand back the tail of a line with its
 * spacing intact. Parsing takes two passes: one cuts the comment, the next splits what is left at
 * blanks outside quotes. The tail is found by walking that text again, so the walks must agree on
 * quotes and backslashes, or a command would take its value from the wrong place.
 */
#include "app/ScriptLine.h"

#include <cctype>
#include <sstream>

namespace app {

// For `set A.b (1, 2, 3)`, n = 2 skips `set` and `A.b` and returns `(1, 2, 3)` with its inner
// spaces. Asking for more words than the line has gives an empty string.
std::string ScriptLine::restAfter(size_t n) const {
    // Walk the raw text word by word with the same quoting rules as parse().
    size_t i = 0;
    size_t seen = 0;
    const std::string& t = text;
    while (i < t.size() && seen < n) {
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) {
            ++i;
        }
        bool quoted = false;
        while (i < t.size() && (quoted || !std::isspace(static_cast<unsigned char>(t[i])))) {
            if (t[i] == '\\' && quoted && i + 1 < t.size()) {
                ++i;
            } else if (t[i] == '"') {
                quoted = !quoted;
            }
            ++i;
        }
        ++seen;
    }
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) {
        ++i;
    }
    std::string rest = t.substr(std::min(i, t.size()));
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) {
        rest.pop_back();
    }
    return rest;
}

ScriptLine ScriptLine::parse(const std::string& raw, int number) {
    ScriptLine line;
    line.number = number;
    // A '#' outside quotes starts a comment.
    bool quoted = false;
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Inside quotes a backslash and the character after it are copied together, so an escaped
        // quote does not close the text and expose a later `#`. The backslash itself is kept.
        if (c == '\\' && quoted && i + 1 < raw.size()) {
            text += c;
            text += raw[++i];
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            // '#' starts a comment only at a word start; "#Tag" objects are words of their own.
            const bool wordStart = text.empty() || std::isspace(static_cast<unsigned char>(text.back()));
            const bool commentLike =
                i + 1 >= raw.size() || std::isspace(static_cast<unsigned char>(raw[i + 1]));
            // As the first thing on a line `#` cuts whatever follows it. Later on it needs a blank
            // or the line's end after it: `hide X # note` becomes `hide X`, but `hide #Door` keeps
            // its tag.
            if (wordStart && (text.find_first_not_of(" \t") == std::string::npos || commentLike)) {
                break;
            }
        }
        text += c;
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    line.text = text;
    std::string word;
    bool inWord = false;
    quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && quoted && i + 1 < text.size()) {
            word += c;
            word += text[++i];
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            word += c;
            inWord = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) {
                line.words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to end it, so it is added here. An unclosed quote also
    // ends here, with the rest of the line in one word.
    if (inWord) {
        line.words.push_back(word);
    }
    return line;
}

std::vector<ScriptLine> ScriptLine::parseScript(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        ScriptLine line = parse(raw, number);
        if (!line.words.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

} // namespace app
