// Where the stored state lives: the flag, then XDG_DATA_HOME, then the home folder.
#include "engine/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

// These tests change the environment of the whole process, so both variables are saved before each
// test and put back after it, whichever way the test ends.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        save("HOME", m_home);
        save("XDG_DATA_HOME", m_xdg);
    }
    void TearDown() override {
        restore("HOME", m_home);
        restore("XDG_DATA_HOME", m_xdg);
    }
    // A null value removes the variable, while "" sets it to an empty text. The tests need both,
    // since an empty XDG_DATA_HOME is a case of its own.
    static void setOrUnset(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    static void save(const char* name, std::optional<std::string>& into) {
        if (const char* v = std::getenv(name)) {
            // The text is copied because the pointer from getenv may stop being valid once the
            // variable is changed. If the variable is not set, the optional stays empty and
            // restoring will unset it.
            into = v;
        }
    }
    static void restore(const char* name, const std::optional<std::string>& from) {
        setOrUnset(name, from ? from->c_str() : nullptr);
    }
    std::optional<std::string> m_home;
    std::optional<std::string> m_xdg;
};

// The flag's folder is used exactly as given, while the other two get the name appended:
// "/xdg/data" becomes "/xdg/data/Tarmac". An XDG value that is relative or empty counts as not
// set, and the home folder is used.
TEST_F(DataFolderTest, PicksTheFlagThenXdgThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home; // nullptr: unset
        std::optional<std::filesystem::path> flag;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/ana", std::filesystem::path("/games/saves"), "/games/saves"},
        {"/xdg/data", "/home/ana", std::nullopt, "/xdg/data/Tarmac"},
        {"relative/data", "/home/ana", std::nullopt,
         "/home/ana/.local/share/Tarmac"}, // ignored: not absolute
        {"", "/home/ana", std::nullopt, "/home/ana/.local/share/Tarmac"},
        {nullptr, "/home/ana", std::nullopt, "/home/ana/.local/share/Tarmac"},
    };
    for (const auto& [xdg, home, flag, expected] : cases) {
        setOrUnset("XDG_DATA_HOME", xdg);
        setOrUnset("HOME", home);
        EXPECT_EQ(dataFolder("Tarmac", flag), expected) << (xdg ? xdg : "(unset)");
    }
}

TEST_F(DataFolderTest, OnAPhoneItsOwnFolderComesAfterTheFlagAndBeforeTheDesktopConvention) {
    struct Case {
        const char* xdg; // nullptr: unset
        std::optional<std::filesystem::path> flag;
        std::optional<std::filesystem::path> phone; // the folder the phone keeps for the app
        std::filesystem::path expected;
    };
    // The phone's folder is also taken as it is, without "Tarmac" added. An empty path means the
    // same as no folder at all, so both fall through to XDG_DATA_HOME and then to the home folder.
    const Case cases[] = {
        {"/xdg/data", std::filesystem::path("/games/saves"), std::filesystem::path("/data/app/files"),
         "/games/saves"},
        {"/xdg/data", std::nullopt, std::filesystem::path("/data/app/files"), "/data/app/files"},
        {nullptr, std::nullopt, std::filesystem::path("/data/app/files"), "/data/app/files"},
        // No phone folder (the desktop, or the phone gave none): the desktop's convention.
        {"/xdg/data", std::nullopt, std::filesystem::path(), "/xdg/data/Tarmac"},
        {"/xdg/data", std::nullopt, std::nullopt, "/xdg/data/Tarmac"},
        {nullptr, std::nullopt, std::nullopt, "/home/ana/.local/share/Tarmac"},
    };
    for (const auto& [xdg, flag, phone, expected] : cases) {
        setOrUnset("XDG_DATA_HOME", xdg);
        // HOME is the same in each case, so the last one has a known folder to fall back to.
        setOrUnset("HOME", "/home/ana");
        EXPECT_EQ(dataFolder("Tarmac", flag, phone), expected)
            << (xdg ? xdg : "(unset)") << " / " << (phone ? phone->string() : "(no phone folder)");
    }
}

TEST_F(DataFolderTest, WithoutHomeTheUserDatabaseIsAsked) {
    const passwd* user = ::getpwuid(::getuid());
    // Some accounts, for example in containers, have no entry or no home folder there. Nothing
    // could be expected then, so the test is skipped and not failed.
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] == '\0') {
        GTEST_SKIP() << "this user has no home folder in the user database";
    }
    const std::filesystem::path expected = std::filesystem::path(user->pw_dir) / ".local/share/Tarmac";
    // Both variables have to go, since either one would answer before the user database is asked.
    setOrUnset("XDG_DATA_HOME", nullptr);
    setOrUnset("HOME", nullptr);
    EXPECT_EQ(dataFolder("Tarmac", std::nullopt), expected);
}

} // namespace
} // namespace engine
