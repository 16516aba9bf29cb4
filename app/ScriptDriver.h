#pragma once
// The scripted driver: plays a plain-text script against a running game, one command a line, and
// reports the first expectation that does not hold. Tests, scenario checks and the README example
// use it. The commands come in sets (app/Script*Commands), each added with addCommand; how their
// words name objects, components and fields is app/ScriptPaths.
#include "app/GameHost.h"
#include "app/ScriptLine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace app {

/// What a command found. `ok` false stops the script with expected/found (or message) printed.
struct ScriptOutcome {
    bool ok = true;
    std::string expected;
    std::string found;
    static ScriptOutcome pass() { return {}; }
    static ScriptOutcome fail(std::string expected, std::string found) {
        return {false, std::move(expected), std::move(found)};
    }
    static ScriptOutcome error(std::string message) { return {false, "a valid command", std::move(message)}; }
};

class ScriptDriver {
public:
    using Handler = std::function<ScriptOutcome(ScriptDriver&, const ScriptLine&)>;

    explicit ScriptDriver(GameHost& host);

    /// Registers a command under its first word. `expectation` marks commands `until` may wait on.
    void addCommand(const std::string& word, Handler handler, bool expectation = false);
    /// True when `word` is a command registered as an expectation.
    bool isExpectation(std::string_view word) const;

    /// Runs a script file; returns the process exit code (0 all held, 1 failed, 2 unreadable).
    int runFile(const std::filesystem::path& file);
    /// Runs script text; `name` labels messages.
    int runText(const std::string& text, const std::string& name);
    /// Runs one line (without the line bookkeeping); used by `until` and tests.
    ScriptOutcome runLine(const ScriptLine& line);

    GameHost& host() { return m_host; }
    engine::World& world() { return m_host.world(); }
    void stepFrames(int64_t frames);

    static ScriptLine parseLine(const std::string& text, int number) {
        return ScriptLine::parse(text, number);
    }

private:
    struct Command {
        Handler handler;
        bool expectation = false;
    };

    GameHost& m_host;
    std::map<std::string, Command, std::less<>> m_commands;
};

} // namespace app
