#pragma once
// The scripted driver: plays a plain-text script against a running game, one command a line, and
// reports the first expectation that does not hold. Tests, scenario checks and the README example
// use it; later layers add their own commands (input, screenshots, ads) with addCommand.
#include "app/GameHost.h"
#include "app/ScriptLine.h"
#include "engine/core/Reflection.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// What a command found. `ok` false stops the script with expected/found (or message) printed.
struct ScriptOutcome {
    bool ok = true;
    std::string expected;
    std::string found;
    static ScriptOutcome pass() { return {}; }
    static ScriptOutcome fail(std::string expected, std::string found) { return {false, std::move(expected), std::move(found)}; }
    static ScriptOutcome error(std::string message) { return {false, "a valid command", std::move(message)}; }
};

/// A resolved field of a component (through indexes, records and component references).
struct FieldRef {
    const engine::FieldType* type = nullptr;
    void* address = nullptr;
};

class ScriptDriver {
public:
    using Handler = std::function<ScriptOutcome(ScriptDriver&, const ScriptLine&)>;

    explicit ScriptDriver(GameHost& host);

    /// Registers a command under its first word. `expectation` marks commands `until` may wait on.
    void addCommand(const std::string& word, Handler handler, bool expectation = false);

    /// Runs a script file; returns the process exit code (0 all held, 1 failed, 2 unreadable).
    int runFile(const std::filesystem::path& file);
    /// Runs script text; `name` labels messages.
    int runText(const std::string& text, const std::string& name);
    /// Runs one line (without the line bookkeeping); used by `until` and tests.
    ScriptOutcome runLine(const ScriptLine& line);

    GameHost& host() { return m_host; }
    engine::World& world() { return m_host.world(); }
    void stepFrames(int64_t frames);

    // ---- resolution helpers, shared with later command sets ----
    /// TARGET: `Kind` (first on a shown object in hierarchy order, else the first at all) or
    /// `Kind@path`. Null with `error` filled when nothing fits.
    engine::Component* resolveTarget(std::string_view target, std::string& error);
    /// OBJECT: a path, `#Tag`, `TARGET.field` naming an object or component field, or `TARGET`.
    engine::GameObject* resolveObject(std::string_view object, std::string& error);
    /// `TARGET.field[.more|[index]]`; fills the component the path starts from.
    bool resolveField(std::string_view path, FieldRef& out, engine::Component** owner, std::string& error);

    static ScriptLine parseLine(const std::string& text, int number) {
        return ScriptLine::parse(text, number);
    }

private:
    struct Command {
        Handler handler;
        bool expectation = false;
    };
    void addBuiltins();

    GameHost& m_host;
    std::map<std::string, Command, std::less<>> m_commands;
};

} // namespace app
