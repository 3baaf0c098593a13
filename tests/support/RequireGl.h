#pragma once
// Tests that draw need a real GL context. Where none can be made they skip, so the rest of the
// suite still runs on a machine without one; with TWANG_REQUIRE_GL set (CI sets it) a missing
// context fails instead, so a broken GL install cannot pass as a row of quiet skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testing_support {

// Set and neither empty nor "0".
inline bool GlRequired() {
    const char* v = std::getenv("TWANG_REQUIRE_GL");
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

inline const char* VideoDriverName() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v != nullptr ? v : "(unset)";
}

}  // namespace testing_support

// Ends the test, or the fixture's SetUp (which then skips the body), unless `haveContext`: a
// skip normally, a failure when TWANG_REQUIRE_GL asks for GL. A macro because GTEST_SKIP and
// GTEST_FAIL return from the function they stand in.
#define TWANG_REQUIRE_GL_CONTEXT(haveContext)                                                                    \
    do {                                                                                                         \
        if (!(haveContext)) {                                                                                    \
            if (::testing_support::GlRequired())                                                                 \
                GTEST_FAIL() << "TWANG_REQUIRE_GL is set but no GL 3.3 context could be made (SDL_VIDEODRIVER="  \
                             << ::testing_support::VideoDriverName() << "); the engine's error is logged above"; \
            else                                                                                                 \
                GTEST_SKIP() << "no GL context can be made here (TWANG_REQUIRE_GL=1 makes this a failure)";      \
        }                                                                                                        \
    } while (false)
