// The driver's parse step on its own: which lines become commands, their numbers and their words.
#include "app/ScriptLine.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// A failure report names the line as the file numbers it, so blank lines, comments and CRLF line
// ends must not shift the numbers of the commands after them.
TEST(ScriptLineTest, ScriptKeepsFileLineNumbersAndWords) {
    const std::string script = "load TestGround\r\n"
                               "\n"
                               "# a comment line\r\n"
                               "   \t\n"
                               "expect text HUD/Cash \"300 # not a comment\" # a comment\r\n"
                               "expect shown #Player\n"
                               "frames 1";
    const std::vector<ScriptLine> lines = ScriptLine::parseScript(script);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"load", "TestGround"}));
    EXPECT_EQ(lines[1].number, 5);
    EXPECT_EQ(lines[1].words,
              (std::vector<std::string>{"expect", "text", "HUD/Cash", "\"300 # not a comment\""}));
    EXPECT_EQ(lines[1].restAfter(3), "\"300 # not a comment\"");
    EXPECT_EQ(lines[2].number, 6);
    EXPECT_EQ(lines[2].words, (std::vector<std::string>{"expect", "shown", "#Player"}));
    EXPECT_EQ(lines[3].number, 7);
    EXPECT_EQ(lines[3].text, "frames 1");
}

} // namespace
} // namespace app
