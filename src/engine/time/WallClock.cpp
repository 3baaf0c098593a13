/*
 * Provides the game's calendar time and its text form. Start fixes a base moment and clears the
 * shift; Now then adds the shift to either the system clock or the base plus Time::unscaledTime.
 * Both FormatLocal overloads share one formatter, and ParseLocal reads its 29-character text back
 * by applying the written offset, without asking for the local zone.
 */
#include "engine/time/WallClock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/time/Time.h"

namespace eng {

namespace {
using Ms = std::chrono::milliseconds;

// Digits at `p` of exactly `n` characters into `out`.
bool Digits(std::string_view s, size_t p, size_t n, int& out) {
    if (p + n > s.size()) return false;
    for (size_t i = p; i < p + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return std::from_chars(s.data() + p, s.data() + p + n, out).ec == std::errc{};
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // Years run from March here, so the leap day falls at the end and January and February belong
    // to the year before. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080,
    // and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
}  // namespace

void WallClock::Start(bool followFrames) {
    followFrames_ = followFrames;
    base_ = std::chrono::time_point_cast<Ms>(std::chrono::system_clock::now());
    shift_ = 0;
}

WallClock::TimePoint WallClock::Now() {
    TimePoint t =
        followFrames_
            ? base_ + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(Time::unscaledTime))
            : std::chrono::system_clock::now();
    return t + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(shift_));
}

void WallClock::Shift(double seconds) { shift_ += seconds; }

std::string WallClock::FormatLocal(TimePoint t) {
    LocalText out;
    return std::string(FormatLocal(t, out));
}

std::string_view WallClock::FormatLocal(TimePoint t, LocalText& out) {
    // Rounding down rather than towards zero keeps the milliseconds in 0 to 999 for moments before
    // 1970 too.
    auto ms = std::chrono::floor<Ms>(t);
    auto secs = std::chrono::floor<std::chrono::seconds>(ms);
    int millis = static_cast<int>((ms - secs).count());
    std::time_t tt = std::chrono::system_clock::to_time_t(secs);
    std::tm local{};
    localtime_r(&tt, &local);
    long offset = local.tm_gmtoff;  // seconds east of UTC
    char sign = offset < 0 ? '-' : '+';
    // An offset of -12600 seconds becomes 12600 with the sign kept apart, which prints as -0330.
    long a = offset < 0 ? -offset : offset;
    int n = std::snprintf(out.data(), out.size(), "%04d-%02d-%02d %02d:%02d:%02d.%03d %c%02ld%02ld",
                          local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, millis, sign, a / 3600, (a % 3600) / 60);
    // snprintf returns the length it wanted, so the view is cut to what fits before the
    // terminator.
    return {out.data(), n < 0 ? 0 : std::min(static_cast<size_t>(n), out.size() - 1)};
}

std::optional<WallClock::TimePoint> WallClock::ParseLocal(std::string_view s) {
    // "YYYY-MM-DD HH:MM:SS.mmm +HHMM", exactly.
    if (s.size() != 29) return std::nullopt;
    int y, mo, d, h, mi, se, ms, oh, om;
    if (!Digits(s, 0, 4, y) || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' || !Digits(s, 8, 2, d) ||
        s[10] != ' ' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) || s[16] != ':' ||
        !Digits(s, 17, 2, se) || s[19] != '.' || !Digits(s, 20, 3, ms) || s[23] != ' ' ||
        (s[24] != '+' && s[24] != '-') || !Digits(s, 25, 2, oh) || !Digits(s, 27, 2, om))
        return std::nullopt;
    // The month is checked before DaysIn uses it as an index.
    if (mo < 1 || mo > 12 || d < 1 || d > DaysIn(y, mo) || h > 23 || mi > 59 || se > 59 || oh > 14 || om > 59)
        return std::nullopt;
    int64_t offset = (oh * 3600 + om * 60) * (s[24] == '-' ? -1 : 1);
    // 18:58:03 +0100 loses 3600 seconds and becomes 17:58:03 UTC.
    int64_t epoch = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se - offset;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(epoch) + Ms(ms)));
}

}  // namespace eng
