// The program's flags: a frame duration must be a real, positive length of time; log levels by
// name; the data folder must be named; the content check's folder is optional.
#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

// Both edges of the accepted range are pinned by pairs of near values. At the low end 0.0004 ms,
// which is 400 ns, is refused while 0.001 ms, which is 1000 ns, passes; at the high end 1001 ms is
// refused while 1000 ms passes.
TEST(Options, FrameDurationsThatAreNoLengthOfTimeAreRefused) {
    // "nan" and "inf" are spellings that the standard number parsers accept, so parsing alone does
    // not refuse them. 1e300 is finite, but its count of nanoseconds would not fit an int64_t.
    for (const char* ms : {"1e-7", "0.0004", "0", "-1", "nan", "inf", "1001", "1e300", "abc", ""}) {
        SCOPED_TRACE(ms);
        std::string error;
        EXPECT_FALSE(app::parseOptions({"--frame-ms", ms}, error).has_value());
        EXPECT_NE(error.find("--frame-ms"), std::string::npos) << error;
    }
    struct Case {
        const char* ms;
        int64_t nanos;
    };
    // The first element names Case because the bare braces after it give the compiler no type to
    // deduce. Expected values are the milliseconds times 1'000'000. 16.667 has no exact binary
    // form, so a product cut down instead of rounded could come out a nanosecond short of
    // 16'667'000.
    for (const Case& c : {Case{"0.001", 1000}, {"16.667", 16'667'000}, {"1000", 1'000'000'000}}) {
        SCOPED_TRACE(c.ms);
        std::string error;
        const auto o = app::parseOptions({"--frame-ms", c.ms}, error);
        // ASSERT leaves the whole test on failure, so the line below never reads through an empty
        // optional.
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_EQ(o->frameNanos, c.nanos);
    }
}

TEST(Options, AWindowSizeIsTwoSidesThatFitAScreen) {
    // Most of these break the WIDTHxHEIGHT shape: a side is absent, a third is added, or the
    // separator is wrong or has spaces round it. "100x720" and "1280x99999" have the right shape,
    // and one side of each is out of range, so both sides need their own check.
    for (const char* size : {"2400", "2400x", "x1080", "2400x1080x2", "2400*1080", "100x720", "1280x99999",
                             "-1280x720", "1280 x 720", ""}) {
        SCOPED_TRACE(size);
        std::string error;
        EXPECT_FALSE(app::parseOptions({"--window", size}, error).has_value());
        EXPECT_NE(error.find("--window"), std::string::npos) << error;
    }
    std::string error;
    const auto phone = app::parseOptions({"--window", "2400x1080"}, error);
    ASSERT_TRUE(phone.has_value()) << error;
    EXPECT_EQ(phone->windowWidth, 2400);
    EXPECT_EQ(phone->windowHeight, 1080);
    // With no flag at all the size is still filled in, and these defaults are part of what callers
    // get.
    const auto plain = app::parseOptions({}, error);
    ASSERT_TRUE(plain.has_value()) << error;
    EXPECT_EQ(plain->windowWidth, 1280);
    EXPECT_EQ(plain->windowHeight, 720);
}

TEST(Options, LogLevelsByName) {
    struct Case {
        const char* name;
        engine::LogLevel level;
    };
    for (const Case& c : {Case{"trace", engine::LogLevel::Trace},
                          {"debug", engine::LogLevel::Debug},
                          {"info", engine::LogLevel::Info},
                          {"warn", engine::LogLevel::Warn},
                          {"error", engine::LogLevel::Error},
                          {"off", engine::LogLevel::Off}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto o = app::parseOptions({"--log-level", c.name}, error);
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_EQ(o->logLevel, c.level);
    }
    // Matching is exact: "debug" passes above and "DEBUG" does not. The last entry ends the
    // arguments right after the flag, so the parser must not read past the end of the list for a
    // value.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--log-level", "loud"}, {"--log-level", "DEBUG"}, {"--log-level", ""}, {"--log-level"}}) {
        std::string error;
        EXPECT_FALSE(app::parseOptions(args, error).has_value());
        EXPECT_NE(error.find("--log-level"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(app::parseOptions({}, error)->logLevel.has_value()) << "the host chooses when no flag does";
}

TEST(Options, DataDirNeedsANonEmptyFolder) {
    struct Case {
        std::vector<std::string> args;
        const char* error;      // nullptr: accepted
        const char* dataFolder; // when accepted
    };
    // An empty value and an absent one get different messages, "needs a folder" and "needs a
    // value". The fourth row puts the empty folder in the middle, so valid flags after it must not
    // hide the refusal.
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
        const std::optional<app::Options> options = app::parseOptions(args, found);
        // This branch also decides which pointer may be used: dataFolder is null in the refused
        // rows and error is null in the accepted ones, and comparing a string with a null pointer
        // is undefined.
        if (error == nullptr) {
            ASSERT_TRUE(options.has_value()) << shown << ": " << found;
            ASSERT_TRUE(options->dataDir.has_value()) << shown;
            EXPECT_EQ(*options->dataDir, dataFolder) << shown;
        } else {
            EXPECT_FALSE(options.has_value()) << shown;
            // The whole message is compared here, not just the flag's name, so rewording it in the
            // parser means changing the rows above.
            EXPECT_EQ(found, error) << shown;
        }
    }
}

TEST(Options, FrameStatsNeedsAFile) {
    std::string error;
    const auto o = app::parseOptions({"--frame-stats", "/tmp/frames.csv", "--frames", "10"}, error);
    ASSERT_TRUE(o.has_value()) << error;
    // An empty optional never equals a path, so this one comparison also proves that the flag was
    // stored.
    EXPECT_EQ(o->frameStats, std::filesystem::path("/tmp/frames.csv"));
    EXPECT_EQ(o->frames, 10);
    EXPECT_FALSE(app::parseOptions({}, error)->frameStats.has_value());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frame-stats"}, std::vector<std::string>{"--frame-stats", ""}}) {
        // The same string serves both passes, so it is emptied first; otherwise the message of the
        // first refusal could satisfy the search in the second.
        error.clear();
        EXPECT_FALSE(app::parseOptions(args, error).has_value()) << args.size();
        EXPECT_NE(error.find("--frame-stats"), std::string::npos) << error;
    }
    EXPECT_NE(app::usage().find("--frame-stats FILE"), std::string::npos);
}

TEST(Options, CheckContentTakesAnOptionalFolder) {
    struct Case {
        std::vector<std::string> args;
        // Three states are told apart: nullopt, an empty path when the flag stands without a
        // folder, and a path when one is named.
        std::optional<std::filesystem::path> folder; ///< nullopt: no check asked for
        bool headless;
    };
    // The word after the flag is a folder only if it is not a flag itself. In the fourth row
    // "--headless" follows directly, so the folder stays empty and headless must still come out
    // true.
    const std::vector<Case> cases = {
        {{"--headless"}, std::nullopt, true},
        {{"--check-content"}, std::filesystem::path(), false},
        {{"--check-content", "levels"}, std::filesystem::path("levels"), false},
        {{"--check-content", "--headless"}, std::filesystem::path(), true},
        {{"--check-content", "/tmp/content", "--headless"}, std::filesystem::path("/tmp/content"), true},
    };
    for (const Case& c : cases) {
        // The second word tells the rows apart best, but the one-word rows have none, hence the
        // size test before indexing.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        std::string error;
        const auto o = app::parseOptions(c.args, error);
        ASSERT_TRUE(o.has_value()) << error;
        // nullopt and an optional holding an empty path compare unequal, so this separates the
        // first row from the second.
        EXPECT_EQ(o->checkContent, c.folder);
        EXPECT_EQ(o->headless, c.headless);
    }
    std::string error;
    // Leaving the folder out is allowed, yet giving it as an empty word is refused.
    EXPECT_FALSE(app::parseOptions({"--check-content", ""}, error).has_value());
    EXPECT_NE(error.find("--check-content"), std::string::npos) << error;
    EXPECT_NE(app::usage().find("--check-content"), std::string::npos);
}

} // namespace

TEST(Options, GlesAsksForThePhonesContext) {
    std::string error;
    const auto plain = app::parseOptions({"--window", "1280x720"}, error);
    ASSERT_TRUE(plain.has_value()) << error;
    EXPECT_FALSE(plain->gles);
    // The flag takes no value: "--window" right after it must still be read as a flag, which the
    // width below confirms.
    const auto gles = app::parseOptions({"--gles", "--window", "2400x1080"}, error);
    ASSERT_TRUE(gles.has_value()) << error;
    EXPECT_TRUE(gles->gles);
    EXPECT_EQ(gles->windowWidth, 2400);
    EXPECT_NE(app::usage().find("--gles"), std::string::npos);
}
