// What app::registerAll promises, checked against the source tree: every kind a source file
// reflects is found by name (nothing registers itself, so a kind left out of its module's list
// would load from no scene file), no include climbs out of its folder past the layer roots, and
// game/'s folders include each other without a cycle.
#include "app/Registration.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Every source and header under the layers' folders, with its path from the repository root.
std::vector<std::pair<std::string, std::string>> layerSources() {
    std::vector<std::pair<std::string, std::string>> out;
    const fs::path root(TARMAC_SOURCE_DIR);
    for (const char* layer : {"engine", "game", "scenes", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            out.emplace_back(fs::relative(entry.path(), root).generic_string(), text.str());
        }
    }
    return out;
}

TEST(Registration, EveryReflectedKindInTheSourceTreeIsFoundByName) {
    app::registerAll(); // the test main did it already: a second call must change nothing
    const std::regex reflect(R"((?:^|\n)ENGINE_REFLECT\((\w+)\))");
    int kinds = 0;
    for (const auto& [path, text] : layerSources()) {
        for (std::sregex_iterator it(text.begin(), text.end(), reflect), end; it != end; ++it) {
            const std::string kind = (*it)[1];
            ++kinds;
            const engine::TypeInfo* found = engine::TypeRegistry::find(kind);
            EXPECT_NE(found, nullptr) << kind << " (" << path << ") is in no module's register call";
            if (found) {
                EXPECT_EQ(found->name(), kind);
            }
        }
    }
    EXPECT_GT(kinds, 0) << "no ENGINE_REFLECT found under " << TARMAC_SOURCE_DIR;
}

TEST(Registration, NoIncludeReachesAnotherFolderRelatively) {
    // Each layer sees only its include roots; a quoted include relative to the including file would
    // reach past them. Includes are spelt from the repository root instead.
    const std::regex relative(R"re(^\s*#\s*include\s*"\.\.?/)re");
    for (const auto& [path, text] : layerSources()) {
        std::istringstream lines(text);
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n) {
            EXPECT_FALSE(std::regex_search(line, relative)) << path << ":" << n << ": " << line;
        }
    }
}

TEST(Registration, GameFoldersIncludeEachOtherWithoutACycle) {
    // game/ is one library, so the build does not keep its folders apart; this does.
    std::map<std::string, std::set<std::string>> uses;
    const std::regex include(R"re(#include "game/(\w+)/)re");
    for (const auto& [path, text] : layerSources()) {
        const std::regex folderOf(R"(^game/(\w+)/)");
        std::smatch own;
        if (!std::regex_search(path, own, folderOf)) {
            continue;
        }
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
            if ((*it)[1] != own[1]) {
                uses[own[1]].insert((*it)[1]);
            }
        }
    }
    std::map<std::string, int> state; // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : uses[folder]) {
            if (state[next] == 1) {
                std::string cycle;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) {
                    cycle += *it + " -> ";
                }
                ADD_FAILURE() << "game folders include each other in a cycle: " << cycle << next;
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, _] : uses) {
        if (state[folder] == 0) {
            visit(folder);
        }
    }
    EXPECT_FALSE(uses.empty());
}

} // namespace
