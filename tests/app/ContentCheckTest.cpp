// `tarmac --check-content`: every problem of every file on its own line, a count, and the exit
// code a build script reads.
#include "app/ContentCheck.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Creates the parent folders first, since opening a stream does not, and "levels/bad.json" needs
// one. The stream is a temporary, so the file is flushed and closed before the check reads it.
void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ContentCheck, PrintsEveryProblemAndTheCountAndFailsWhenThereIsAny) {
    testing_support::TempFolder folder("check");
    write(folder / "good.json", R"({"content": 1, "objects": [{"name": "Post",
        "components": [{"kind": "BoxCollider", "isTrigger": true, "size": [1, 2, 3]}]}]})");
    std::ostringstream good;
    EXPECT_EQ(app::checkContent(folder.path(), good), 0);
    EXPECT_EQ(good.str(), "content: 1 file, 0 problems\n");

    // Two slips in one component, a number for a flag and a misspelt field, show that the check
    // goes on after the first problem.
    write(folder / "levels/bad.json", R"({"content": 1, "objects": [{"name": "Ramp",
        "components": [{"kind": "BoxCollider", "isTrigger": 1, "sise": [1, 2, 3]}]}]})");
    std::ostringstream bad;
    // The code is 1 for two problems: it says that the check failed, not how often.
    EXPECT_EQ(app::checkContent(folder.path(), bad), 1);
    // Reported paths start with the checked folder's own name and use forward slashes; the good
    // file from before still counts, hence "2 files".
    const std::string base =
        folder.path().filename().generic_string() + "/levels/bad.json: Ramp > components[0]: ";
    EXPECT_EQ(bad.str(), base + "field 'isTrigger' of BoxCollider: expected true or false, not number\n" +
                             base + "unknown field 'sise' of BoxCollider\ncontent: 2 files, 2 problems\n");
}

// An empty folder gives a count of zero and passes, while one that cannot be listed must not look
// the same.
TEST(ContentCheck, AnEmptyFolderPassesAndAMissingOneFails) {
    testing_support::TempFolder folder("check");
    std::ostringstream empty;
    EXPECT_EQ(app::checkContent(folder.path(), empty), 0);
    EXPECT_EQ(empty.str(), "content: 0 files, 0 problems\n");
    std::ostringstream missing;
    EXPECT_EQ(app::checkContent(folder / "nowhere", missing), 1) << "a misspelt folder is not a clean check";
    EXPECT_NE(missing.str().find("cannot list the folder"), std::string::npos) << missing.str();
}

} // namespace
