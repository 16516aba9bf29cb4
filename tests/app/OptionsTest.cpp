// The program's flags: a frame duration must be a real, positive length of time.
#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, FrameDurationsThatAreNoLengthOfTimeAreRefused) {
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
    for (const Case& c : {Case{"0.001", 1000}, {"16.667", 16'667'000}, {"1000", 1'000'000'000}}) {
        SCOPED_TRACE(c.ms);
        std::string error;
        const auto o = app::parseOptions({"--frame-ms", c.ms}, error);
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_EQ(o->frameNanos, c.nanos);
    }
}

} // namespace
