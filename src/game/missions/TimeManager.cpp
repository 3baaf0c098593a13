#include "game/missions/TimeManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionManager.h"
#include "game/shared/Progress.h"

namespace twang {

ENG_COMPONENT(TimeManager);

using L = Progress;
using Clock = eng::WallClock;

void TimeManager::Describe(eng::Describer& d) { d.field("timeText", timeText); }

void TimeManager::Awake() {
    gameObject->world()->DontDestroyOnLoad(gameObject);
    // Copied before the claim, while Instance still points to the previous manager, so that an
    // owed gift is not lost.
    if (Instance && Instance != this) giftOwed = Instance->giftOwed;
    eng::ClaimInstance(Instance, this);
}

void TimeManager::Start() { CheckTime(); }

void TimeManager::OnDestroy() { eng::ReleaseInstance(Instance, this); }

void TimeManager::NewPeriod() {
    // Written in place over the last period's stamps: a turnover in the middle of play
    // allocates nothing.
    Clock::LocalText stamp;
    startTime = currentTime;
    L::STARTTIME = Clock::FormatLocal(startTime, stamp);
    endTime = startTime + kPeriod;
    L::ENDTIME = Clock::FormatLocal(endTime, stamp);
    L::TIMESET = 1;
    timerSet = true;
}

void TimeManager::TurnOver() {
    MissionManager* m = MissionManager::instance;
    if (!m) {
        // The boot scenes have no missions to move on: nothing is written until a scene with
        // them comes, so a run that ends before then finds the old period and ends it next time.
        resetOwed_ = true;
        timerSet = false;
        return;
    }
    // The group's step (and, at the wrap, the wiped tasks) and the new period are one commit: a
    // kill in between must neither skip the step nor take it twice.
    eng::PreferenceStore::Transaction turnover(eng::PreferenceStore::Current());
    m->ResetDailyMissions();
    currentTime = Clock::Now();
    NewPeriod();
}

void TimeManager::CheckTime() {
    currentTime = Clock::Now();
    if (L::TIMESET == 0) {
        NewPeriod();
        return;
    }
    auto start = Clock::ParseLocal(L::STARTTIME.get());
    auto end = Clock::ParseLocal(L::ENDTIME.get());
    if (!start || !end) {
        // An edited or damaged store: counting from it is impossible, so the period is taken
        // as over, once.
        eng::log::Warn(
            "TimeManager: the stored daily period (\"{}\" to \"{}\") does not read as a date; a new period starts",
            L::STARTTIME.get(), L::ENDTIME.get());
        TurnOver();
        return;
    }
    if (*start > currentTime) {
        // The clock went back, or a run on a frame clock stored its own time: counting down to
        // an end that far off would stop the countdown where the wall clock meets the period.
        // The period starts again now, once (its start is no longer ahead); the tasks stay.
        eng::log::Warn(
            "TimeManager: the stored daily period starts at \"{}\", after the clock's now; it starts again now",
            L::STARTTIME.get());
        NewPeriod();
        return;
    }
    startTime = *start;
    endTime = *end;
    if (currentTime > endTime) {
        // However long the game was away, the group moves on once.
        TurnOver();
        return;
    }
    timerSet = true;
}

void TimeManager::Update() {
    if (resetOwed_ && MissionManager::instance) {
        resetOwed_ = false;
        TurnOver();
    }
    if (timerSet && startTime <= currentTime && currentTime <= endTime) {
        remainingTime = std::chrono::duration_cast<std::chrono::milliseconds>(endTime - currentTime);
        counter = static_cast<double>(remainingTime.count());
        countReady = true;
    }
    if (countReady) CountDown();
}

void TimeManager::CountDown() {
    timerSet = false;
    counter -= static_cast<double>(eng::Time::unscaledDeltaTime) * 1000.0;
    // The text changes once a second; rewriting it every frame would lay it out every frame.
    long long secs = counter <= 0 ? 0 : static_cast<long long>(counter / 1000.0);
    if (secs != shownSeconds_ || timeformat.empty()) {
        shownSeconds_ = secs;
        timeformat = GetRemainingTime(counter);
        if (eng::Text* t = timeText.get()) t->text = timeformat;
    }
    if (counter <= 0) {
        countReady = false;
        TurnOver();
    }
}

std::string TimeManager::GetRemainingTime(double x) {
    // Whole seconds, cut towards zero as a span's components are; a span already over reads 0.
    long long total = x <= 0 ? 0 : static_cast<long long>(x / 1000.0);
    // For example, 3,725,900 ms gives 3725 whole seconds and reads 01:02:05.
    long long h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

void TimeManager::OnApplicationPause(bool paused) {
    if (paused) {
        isPause = true;
        return;
    }
    // The countdown only adds up frame times, so after a pause it is set again from the wall
    // clock. This also ends a period that ran out in the meantime.
    if (isPause && L::TIMESET != 0) CheckTime();
    isPause = false;
}

}  // namespace twang
