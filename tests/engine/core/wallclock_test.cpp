// The game's calendar clock and the text form its moments are stored in.
#include "engine/time/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/time/Time.h"

namespace {

using eng::WallClock;
using namespace std::chrono_literals;

// Runs `body` with the process's time zone set to `tz`, then puts the old one back.
template <class F>
void InZone(const char* tz, F body) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again.
    tzset();
    body();
    // An unset TZ differs from an empty one, so it is removed if it was not there.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(WallClock, AStoredMomentReadsBackToTheSameMoment) {
    // Berlin: winter, summer, and the hour of 27 October 2024 that happens twice.
    InZone("Europe/Berlin", [] {
        // The last two are 3600 seconds apart, yet both read 02:30 in Berlin, at +0200 and then
        // +0100. Only the stored offset tells them apart.
        for (int64_t epoch : {1734975483LL, 1721469600LL, 1729989000LL, 1729992600LL}) {
            auto t = WallClock::TimePoint(std::chrono::seconds(epoch)) + 250ms;
            std::string text = WallClock::FormatLocal(t);
            SCOPED_TRACE(text);
            auto back = WallClock::ParseLocal(text);
            ASSERT_TRUE(back);
            EXPECT_EQ(*back, std::chrono::time_point_cast<WallClock::TimePoint::duration>(t));
        }
        EXPECT_EQ(WallClock::FormatLocal(WallClock::TimePoint(std::chrono::seconds(1734975483))),
                  "2024-12-23 18:38:03.000 +0100");
    });
}

TEST(WallClock, TextNotInTheStoredFormDoesNotRead) {
    // Near misses include a missing offset, 30 February, hour 24, a trailing space and a letter
    // among the milliseconds.
    for (const char* bad :
         {"", "yesterday", "12/23/2026 18:38:03", "2024-12-23 18:38:03.000", "2024-02-30 10:00:00.000 +0000",
          "2024-12-23 24:00:00.000 +0000", "2024-12-23 18:38:03.000 +0100 ", "2024-12-23T18:38:03.000 +0100",
          "2024-12-23 18:38:03.0x0 +0100"}) {
        EXPECT_FALSE(WallClock::ParseLocal(bad)) << bad;
    }
    // 2024 is a leap year, so the 29th is accepted; the offset is negative with a half hour.
    EXPECT_TRUE(WallClock::ParseLocal("2024-02-29 10:00:00.000 -0330"));
}

TEST(WallClock, AHeadlessClockFollowsTheFramesAndCanBeMovedOn) {
    // Frame time is shared by the whole process, so it is reset before and after.
    eng::Time::Reset();
    WallClock::Start(true);
    auto t0 = WallClock::Now();
    for (int i = 0; i < 90; ++i) eng::Time::BeginFrame(1.0f / 90.0f);
    EXPECT_LT(std::chrono::abs(WallClock::Now() - t0 - 1s), 1ms) << "a second of frames is a second of calendar";
    WallClock::Shift(600);
    EXPECT_LT(std::chrono::abs(WallClock::Now() - t0 - 601s), 1ms);
    WallClock::Start(true);
    EXPECT_EQ(WallClock::shift(), 0) << "a new engine starts on the real date";
    eng::Time::Reset();
}

}  // namespace
