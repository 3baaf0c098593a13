#pragma once
// The date and time of day as the game sees it, for the few rules that are about the calendar
// rather than about frames (a period that ends at a set moment, even while the game is closed).
//
// A windowed run reads the system clock. A headless run starts at the system clock and then
// advances with its own frame clock, so a scripted run lasts as long in the game's calendar as
// it does in frames, however fast the machine plays it. Either can be moved on by hand (a
// replay step, a test that reopens the game ten minutes later); the shift lasts until the next
// engine starts.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Called when an engine starts: `followFrames` for the headless frame clock.
    static void Start(bool followFrames);
    static TimePoint Now();
    // Moves the clock on (or back) by `seconds`.
    static void Shift(double seconds);
    static double shift() { return shift_; }

    // A moment as local date and time with milliseconds and the UTC offset in force then,
    // "2026-12-23 18:58:03.250 +0100": the offset makes the text name one moment even in the
    // hour that repeats when the clocks go back.
    static std::string FormatLocal(TimePoint t);
    // The same text written into `out`, for a caller that must not allocate (a period's stamps
    // written in the middle of play); the view is into `out`.
    using LocalText = std::array<char, 48>;
    static std::string_view FormatLocal(TimePoint t, LocalText& out);
    // The moment a FormatLocal text names; nothing when the text is not in that form.
    static std::optional<TimePoint> ParseLocal(std::string_view text);

private:
    static inline bool followFrames_ = false;
    static inline TimePoint base_{};
    static inline double shift_ = 0;
};

}  // namespace eng
