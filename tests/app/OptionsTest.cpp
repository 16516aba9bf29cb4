// The program's command line: flags that name the data folder.
#include "app/Options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(OptionsTest, DataDirNeedsANonEmptyFolder) {
    struct Case {
        std::vector<std::string> args;
        const char* error;      // nullptr: accepted
        const char* dataFolder; // when accepted
    };
    const Case cases[] = {
        {{"--data-dir", "/games/saves"}, nullptr, "/games/saves"},
        {{"--data-dir", "saves", "--headless"}, nullptr, "saves"},
        {{"--data-dir", ""}, "--data-dir needs a folder", nullptr},
        {{"--headless", "--data-dir", "", "--frames", "3"}, "--data-dir needs a folder", nullptr},
        {{"--data-dir"}, "--data-dir needs a value", nullptr},
    };
    for (const auto& [args, error, dataFolder] : cases) {
        const std::string shown = ::testing::PrintToString(args);
        std::string found;
        const std::optional<Options> options = parseOptions(args, found);
        if (error == nullptr) {
            ASSERT_TRUE(options.has_value()) << shown << ": " << found;
            ASSERT_TRUE(options->dataDir.has_value()) << shown;
            EXPECT_EQ(*options->dataDir, dataFolder) << shown;
        } else {
            EXPECT_FALSE(options.has_value()) << shown;
            EXPECT_EQ(found, error) << shown;
        }
    }
}

} // namespace
} // namespace app
