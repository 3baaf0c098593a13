#pragma once
// The daily period: a stretch of the calendar (30 seconds long) after which the daily missions
// move to their next group. Its start and end are stored, so a period that ended while the game
// was closed or in the background moves the group on once, at the next start or resume, and a
// new period begins then. While the game runs the countdown is kept in real time: a screen that
// holds game time does not hold the clock.
//
// One lives in every load of "Gameplay" and is kept across loads; the newest one wins, so the
// countdown always writes into the shown scene's text.
#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/WallClock.h"

namespace eng {
class Describer;
class Text;
}  // namespace eng

namespace twang {

class TimeManager : public eng::Component {
public:
    static inline TimeManager* Instance = nullptr;  // capital I, as the game's design has it (and GameManager)

    static constexpr std::chrono::seconds kPeriod{30};

    eng::WallClock::TimePoint startTime{}, endTime{}, currentTime{};
    std::chrono::milliseconds remainingTime{0};
    double counter = 0;  // milliseconds left
    eng::Ref<eng::Text> timeText;
    std::string timeformat;
    bool timerSet = false;
    bool countReady = false;
    bool isPause = false;
    // A full prize meter whose gift has not been collected yet. The gift screen belongs to the
    // play scene, and a reload (the next level) can come before it does; kept here, across loads,
    // the next scene shows it instead.
    bool giftOwed = false;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Reads the clock and the stored period; starts a new period when none is stored or the
    // stored one is over (moving the daily group on once).
    void CheckTime();
    void CountDown();
    // "hh:mm:ss" of `x` milliseconds (00:00:29).
    static std::string GetRemainingTime(double x);

private:
    void NewPeriod();
    // The period is over: the daily group moves on and a new period starts, in one commit;
    // held until the play scene's missions are there to move.
    void TurnOver();
    bool resetOwed_ = false;
    long long shownSeconds_ = -1;
};

}  // namespace twang
