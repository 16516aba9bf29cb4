// The phone's folder for the saved game: asked of SDL on the phone systems only, and given without
// its trailing separator.
#include "engine/platform/PrefPath.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

TEST(PrefPath, OnlyPhonesAreAskedForTheirFolder) {
    for (const char* desktop : {"Linux", "Windows", "Mac OS X", "FreeBSD", "Emscripten", "Unknown"}) {
        EXPECT_FALSE(isPhonePlatform(desktop)) << desktop;
        EXPECT_EQ(phonePrefPath("TarmacGames", "Tarmac", desktop), std::nullopt) << desktop;
    }
    EXPECT_TRUE(isPhonePlatform("Android"));
    EXPECT_TRUE(isPhonePlatform("iOS"));
    EXPECT_EQ(phonePrefPath("TarmacGames", "Tarmac"), std::nullopt) << "this machine is no phone";
}

TEST(PrefPath, APhonesFolderIsSdlsAndExists) {
    // SDL answers with this system's own convention when told it is a phone: enough to see the
    // answer passed on whole, created, and without the separator SDL ends it with.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    testing_support::TempFolder dir("prefpath");
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const auto folder = phonePrefPath("TarmacGames", "Tarmac", "Android");
    if (saved) {
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    ASSERT_TRUE(folder.has_value());
    const std::string text = folder->string();
    EXPECT_NE(text.back(), '/');
    EXPECT_EQ(text.rfind(dir.path().string(), 0), 0u) << text;
    EXPECT_EQ(folder->filename(), "Tarmac");
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
}

} // namespace
} // namespace engine
