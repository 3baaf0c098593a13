/*
 * Runs the simulated adverts as a small state machine around `showing_`. Open leaves the None
 * state, raises the pause request and shows the overlay; Finish returns to None, lifts the pause
 * and runs the callback kept since the advert was requested. Finish is reached from Tick when the
 * countdown ends, or from the close control or back key before that. SceneLoaded only schedules
 * the banner and remote-ready events, which Tick raises later.
 */
#include "game/services/TestAdServices.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/TestAdOverlay.h"

namespace twang {

TestAdServices::TestAdServices(bool remoteArrived, bool internet, bool videoFill)
    : remoteArrived_(remoteArrived), internet_(internet), videoFill_(videoFill) {
    current_ = this;
}

TestAdServices::~TestAdServices() {
    // A replacement may be constructed before this one is destroyed, and its claim on `current_`
    // must then stay.
    if (current_ == this) current_ = nullptr;
}

void TestAdServices::Shutdown() {
    // Whoever waits for an advert hears about it no more: the world it lived in is going.
    done_ = nullptr;
    next_ = nullptr;
    showing_ = Showing::None;
    // Zero makes the next Overlay() build a new object instead of looking up an id from the old
    // world.
    overlayId_ = 0;
}

bool TestAdServices::IsRewardedVideoReady() {
    return internet_ && videoFill_ && videoWarmup_ <= 0 && showing_ == Showing::None;
}

const char* TestAdServices::showing() const {
    switch (showing_) {
        case Showing::Video:
            return "video";
        case Showing::Interstitial:
            return "interstitial";
        case Showing::Screen:
            return "screen";
        case Showing::None:
            break;
    }
    return "";
}

void TestAdServices::PlayRewardedVideo(const std::string& location, std::function<void(bool)> done) {
    // A refusal calls `done` before this method returns; otherwise it waits in `done_` until
    // Finish.
    if (!IsRewardedVideoReady()) {
        eng::log::Info("ZK_DEBUG:: PublisherServices: no rewarded video ready for \"{}\"", location);
        if (done) done(false);
        return;
    }
    done_ = std::move(done);
    Open(Showing::Video, "test video: " + location, kVideoSeconds);
}

void TestAdServices::PlayInterstitial(const std::string& location, std::function<void()> next) {
    // `videoFill_` plays no part here. If something is already on screen, `next` runs at once and
    // that overlay stays untouched.
    if (!internet_ || interstitialWarmup_ > 0 || showing_ != Showing::None) {
        if (next) next();
        return;
    }
    next_ = std::move(next);
    Open(Showing::Interstitial, "test interstitial: " + location, kInterstitialSeconds);
}

void TestAdServices::ShowScreen(const std::string& title) {
    // A second screen is dropped, because replacing a running advert would strand its callback.
    if (showing_ != Showing::None) return;
    Open(Showing::Screen, title, 0);
}

void TestAdServices::Open(Showing kind, const std::string& title, float seconds) {
    showing_ = kind;
    remaining_ = seconds;
    eng::log::Info("ZK_DEBUG:: PublisherServices: showing {}", title);
    // Seconds are rounded up, so 2.5 shows as 3, and zero becomes -1 for no countdown. Without a
    // world there is no overlay, but the state and countdown still run, so the callback still
    // comes.
    if (TestAdOverlay* o = Overlay()) o->Open(title, seconds > 0 ? static_cast<int>(std::ceil(seconds)) : -1);
    PublisherServices::PauseRequested.Raise(true);
}

void TestAdServices::Finish(bool watchedToTheEnd) {
    Showing was = showing_;
    showing_ = Showing::None;
    remaining_ = 0;
    if (TestAdOverlay* o = Overlay()) o->Close();
    PublisherServices::PauseRequested.Raise(false);
    // Take the callbacks out first: each runs once, and may ask for the next advert.
    auto done = std::move(done_);
    auto next = std::move(next_);
    done_ = nullptr;
    next_ = nullptr;
    if (was == Showing::Video) {
        // Set before the callback: a `done` that asks for another video at once is refused, as 2
        // seconds of warm-up lie ahead.
        videoWarmup_ = kWarmup;
        if (done) done(watchedToTheEnd);
    } else if (was == Showing::Interstitial) {
        interstitialWarmup_ = kWarmup;
        if (next) next();
    }
}

void TestAdServices::CloseClicked() {
    if (showing_ != Showing::None) Finish(false);
}

bool TestAdServices::HandleBack() {
    if (showing_ == Showing::None) return false;
    Finish(false);
    return true;
}

void TestAdServices::SceneLoaded(const std::string& name) {
    // Another "Level" load within the half second restarts the wait, so the two loads raise one
    // event.
    if (name == "Level") remoteCountdown_ = kRemoteFetch;
    bannerPending_ = true;
}

void TestAdServices::Tick(float dt) {
    // Warm-ups stand still while anything is shown, and a plain screen has no countdown, so it
    // stays until closed.
    if (showing_ == Showing::None) {
        if (videoWarmup_ > 0) videoWarmup_ -= dt;
        if (interstitialWarmup_ > 0) interstitialWarmup_ -= dt;
    } else if (showing_ != Showing::Screen) {
        remaining_ -= dt;
        if (remaining_ <= 0)
            Finish(true);
        else if (TestAdOverlay* o = Overlay())
            o->SetCountdown(static_cast<int>(std::ceil(remaining_)));
    }
    if (bannerPending_) {
        // Cleared before the event, so a scene load set off by a handler can request the banner
        // again.
        bannerPending_ = false;
        int height = internet_ ? kBannerHeight : 0;
        if (TestAdOverlay* o = Overlay()) o->ShowBanner(height);
        PublisherServices::BannerChanged.Raise(height);
    }
    // Negative means idle. The event is raised on the tick that takes the value below zero, and it
    // stays there until SceneLoaded sets it again.
    if (remoteCountdown_ >= 0) {
        remoteCountdown_ -= dt;
        if (remoteCountdown_ < 0) PublisherServices::RemoteValuesReady.Raise(remoteArrived_);
    }
}

TestAdOverlay* TestAdServices::Overlay() {
    eng::World* w = eng::World::Current();
    if (!w) return nullptr;
    // Looking up by id instead of keeping a pointer means a destroyed overlay is simply rebuilt,
    // hidden, on the next use.
    if (overlayId_)
        if (eng::SceneObject* o = w->FindById(overlayId_))
            if (auto* ov = o->GetComponent<TestAdOverlay>()) return ov;
    TestAdOverlay* ov = TestAdOverlay::Create(*w);
    overlayId_ = ov && ov->gameObject ? ov->gameObject->id() : 0;
    return ov;
}

}  // namespace twang
