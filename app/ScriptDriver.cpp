/*
 * Keeps a table from first word to handler and plays scripts through it: runFile reads the text,
 * runText parses it and runs the lines in order, and runLine finds the handler and hands it this
 * driver. Handlers reach the host and the world through the driver. Their outcome comes back to
 * runText, which prints the first failure and turns it into the exit code.
 */
#include "app/ScriptDriver.h"

#include "app/ScriptAdsCommands.h"
#include "app/ScriptAppCommands.h"
#include "app/ScriptDeviceCommands.h"
#include "app/ScriptExpectCommands.h"
#include "app/ScriptFlowCommands.h"
#include "app/ScriptInputCommands.h"
#include "app/ScriptObjectCommands.h"
#include "app/ScriptPrefsCommands.h"
#include "app/ScriptTouchCommands.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace app {

// The `drive` command is not among these sets; addDriveCommand has to be called separately, before
// the host launches.
ScriptDriver::ScriptDriver(GameHost& host) : m_host(host) {
    addFlowCommands(*this);
    addExpectCommands(*this);
    addPrefsCommands(*this);
    addObjectCommands(*this);
    addDeviceCommands(*this);
    addInputCommands(*this);
    addTouchCommands(*this);
    addAdsCommands(*this);
    addAppCommands(*this);
}

// Adding a word a second time replaces its earlier handler and expectation flag.
void ScriptDriver::addCommand(const std::string& word, Handler handler, bool expectation) {
    m_commands[word] = Command{std::move(handler), expectation};
}

// The flag belongs to the first word alone, so it covers every form of a command, such as `ads
// fill` as well as `ads expect`.
bool ScriptDriver::isExpectation(std::string_view word) const {
    const auto it = m_commands.find(word);
    return it != m_commands.end() && it->second.expectation;
}

void ScriptDriver::stepFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        m_host.frame();
    }
}

int ScriptDriver::runFile(const std::filesystem::path& file) {
    // A folder opens like a file and reads as nothing, which would pass as an empty script.
    std::error_code ec;
    // The error code overload does not throw; if the check itself fails it yields false and the
    // open below decides.
    if (std::filesystem::is_directory(file, ec)) {
        std::cerr << "script: cannot read " << file.string() << ": it is a folder, not a script\n";
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "script: cannot read " << file.string() << "\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        std::cerr << "script: cannot read " << file.string() << ": the read failed\n";
        return 2;
    }
    return runText(ss.str(), file.string());
}

int ScriptDriver::runText(const std::string& text, const std::string& name) {
    // Starting from an empty log keeps `expect log` from matching lines written before this
    // script.
    engine::clearLogLines();
    int commands = 0;
    for (const ScriptLine& line : ScriptLine::parseScript(text)) {
        ++commands;
        const ScriptOutcome result = runLine(line);
        if (!result.ok) {
            std::cerr << fmt::format("{}:{}: failed: {}\n  expected: {}\n  found:    {}\n", name, line.number,
                                     line.text, result.expected, result.found);
            return 1;
        }
    }
    std::cout << fmt::format("{}: {} commands, every expectation held\n", name, commands);
    return 0;
}

ScriptOutcome ScriptDriver::runLine(const ScriptLine& line) {
    // An empty line passes, and this check must come before words[0] is read.
    if (line.words.empty()) {
        return ScriptOutcome::pass();
    }
    // Two-word commands ("pref expect", "expect text") are handled inside their first word.
    auto it = m_commands.find(line.words[0]);
    if (it == m_commands.end()) {
        return ScriptOutcome::error(fmt::format("unknown command '{}'", line.words[0]));
    }
    return it->second.handler(*this, line);
}

} // namespace app
