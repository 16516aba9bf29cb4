#pragma once
// The platform log. Every layer writes through it; tests read it back through the memory sink.
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace engine {

/// The process-wide game logger ("tarmac"). Created on first use with a console sink (stderr) and
/// the in-memory sink below; safe to call from any thread.
spdlog::logger& log();

/// Lines written to the log since the last clearLogLines(), oldest first, without level prefixes.
/// Kept in memory (at most the last 20,000 lines) so tests and the scripted driver can check them.
std::vector<std::string> logLines();

/// True when any line written since the last clearLogLines() contains `text`.
bool logContains(const std::string& text);

/// Forgets the lines kept so far (the console sink is untouched).
void clearLogLines();

/// Sets whether the log also goes to stderr (on by default; tests may turn it off to stay quiet).
void setLogToConsole(bool on);

/// Sets the lowest level the log writes, to stderr and to the memory sink alike; lines below it are
/// dropped before they are formatted. Debug until set; the game host sets the level of a run.
void setLogLevel(spdlog::level::level_enum level);

} // namespace engine
