#pragma once
// A simulated ad network, for playing and testing every offer on a desktop.
//
// - A rewarded video is ready after a short warm-up (and again after each one shown). Playing
//   one covers the screen with a "test video" overlay with a countdown and a close control:
//   closing it early gives done(false), letting the countdown run out done(true).
// - An interstitial is ready after the same warm-up; it shows a similar overlay that closes by
//   itself at the end of its countdown or earlier with its close control.
// - The rating and privacy screens show an overlay with only a close control.
// - While an overlay is shown the game is asked to pause; the back key closes the overlay.
// - Without a network (--offline-network) nothing is ever ready and HasInternet() is false.
// - Without fill (--no-video-fill) the network is there but no rewarded video is ever ready;
//   interstitials are served as usual.
// - A banner along the bottom of the screen, reported with its height after every scene load
//   (0, no banner, without a network).
#include <functional>
#include <string>

#include "game/services/PublisherServices.h"

namespace twang {

class TestAdOverlay;

class TestAdServices final : public ServicesBackend {
public:
    static constexpr float kWarmup = 2.0f;  // real seconds until an ad is ready
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;
    static constexpr float kRemoteFetch = 0.5f;  // real seconds until remote values "arrive"
    // In interface units of the 1080 x 1920 layout: a 50 dp banner on a 420 dpi phone, rounded up.
    static constexpr int kBannerHeight = 168;

    TestAdServices(bool remoteArrived, bool internet, bool videoFill = true);
    ~TestAdServices() override;
    const char* Name() const override { return "test"; }
    bool IsRewardedVideoReady() override;
    void PlayRewardedVideo(const std::string& location, std::function<void(bool)> done) override;
    void PlayInterstitial(const std::string& location, std::function<void()> next) override;
    bool HasInternet() override { return internet_; }
    void PromptRateUs() override { ShowScreen("Rate us"); }
    void OpenRateUs() override { ShowScreen("Rate us"); }
    bool NeedsPrivacySettings() override { return true; }
    void OpenPrivacySettings() override { ShowScreen("Privacy settings"); }
    void OpenPrivacyPolicy() override { ShowScreen("Privacy policy"); }
    void OpenTermsOfUse() override { ShowScreen("Terms of use"); }
    bool HandleBack() override;
    void Tick(float unscaledDt) override;
    void SceneLoaded(const std::string& name) override;
    void Shutdown() override;

    // The overlay's close control.
    void CloseClicked();
    // What is on screen: "" when nothing, else "video", "interstitial" or "screen".
    const char* showing() const;
    float remaining() const { return remaining_; }
    static TestAdServices* current() { return current_; }

private:
    enum class Showing { None, Video, Interstitial, Screen };
    void Open(Showing kind, const std::string& title, float seconds);
    void Finish(bool watchedToTheEnd);
    void ShowScreen(const std::string& title);
    TestAdOverlay* Overlay();

    static inline TestAdServices* current_ = nullptr;
    bool remoteArrived_;
    bool internet_;
    bool videoFill_;
    float videoWarmup_ = kWarmup;
    float interstitialWarmup_ = kWarmup;
    Showing showing_ = Showing::None;
    float remaining_ = 0;
    std::function<void(bool)> done_;
    std::function<void()> next_;
    float remoteCountdown_ = -1;
    bool bannerPending_ = false;
    uint64_t overlayId_ = 0;
};

}  // namespace twang
