// ctest starts every test program with SDL's dummy audio driver, so no test opens the machine's
// sound device or depends on one being there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// ctest gives the test programs TARMAC_SOURCE_DIR and SDL_AUDIODRIVER together; a program started
// by hand has neither, and has nothing to check.
TEST(AudioDriverEnvironmentTest, CtestRunsTheTestsOnTheDummyDriver) {
    const char* source = std::getenv("TARMAC_SOURCE_DIR");
    if (source == nullptr || *source == '\0') {
        GTEST_SKIP() << "not started by ctest";
    }
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    ASSERT_NE(driver, nullptr) << "ctest set TARMAC_SOURCE_DIR but not SDL_AUDIODRIVER";
    EXPECT_EQ(std::string(driver), "dummy");
}

} // namespace
