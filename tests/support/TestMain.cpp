#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Keep test output readable: errors still show, routine lines do not.
    eng::log::SetLevel("error");
    return RUN_ALL_TESTS();
}
