// Fuzz target: the scripted driver's parse step, fed any text as a script.
//
// Parsing must never fail on its own (no crash, no sanitizer report): a bad line is for the
// command to refuse. Every line handed on has words, comes in file order, and can be split again
// the way `until` and the value-taking commands split it.
#include "app/ScriptLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "script parse fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int previous = 0;
    for (const app::ScriptLine& line : app::ScriptLine::parseScript(text)) {
        if (line.words.empty()) {
            fail("a line without words was handed on as a command");
        }
        if (line.number <= previous) {
            fail("line numbers do not follow the file");
        }
        previous = line.number;
        // Commands take their values from the rest after their first one to four words: it must
        // start at the word the command counts to, or be empty past the last word.
        for (std::size_t n = 1; n <= 4; ++n) {
            const std::string rest = line.restAfter(n);
            if (n < line.words.size() ? rest.compare(0, line.words[n].size(), line.words[n]) != 0
                                      : !rest.empty()) {
                fail("the rest of a line does not start at the word it follows");
            }
        }
        // `until` parses the rest after its own word as a line: the words must be the same ones
        // (a first word starting with '#' is a comment there, and not a command anyway).
        if (line.words.size() > 1 && line.words[1][0] != '#') {
            const app::ScriptLine inner = app::ScriptLine::parse(line.restAfter(1), line.number);
            if (!std::equal(inner.words.begin(), inner.words.end(), line.words.begin() + 1,
                            line.words.end())) {
                fail("the rest of a line parses to other words than the line had");
            }
        }
    }
    return 0;
}
