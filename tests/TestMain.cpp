// The main of every test program: registers every layer's kinds and hooks as the game's own main
// does, then runs the program's tests.
#include "app/Registration.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    app::registerAll();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
