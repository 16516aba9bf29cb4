#include "app/ContentCheck.h"

#include "engine/content/ContentLibrary.h"
#include "scenes/BuildList.h"

#include <ostream>
#include <string>
#include <vector>

namespace app {

int checkContent(const std::filesystem::path& folder, std::ostream& out) {
    // What the game installs when it launches, so content is checked against the same hooks.
    scenes::installHooks();
    const std::filesystem::path where = folder.empty() ? engine::content::ContentLibrary::root() : folder;
    std::vector<std::string> problems;
    int files = 0;
    engine::content::ContentLibrary::checkAll(where, problems, &files);
    for (const std::string& p : problems) {
        out << p << "\n";
    }
    out << "content: " << files << (files == 1 ? " file, " : " files, ") << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << "\n";
    return problems.empty() ? 0 : 1;
}

} // namespace app
