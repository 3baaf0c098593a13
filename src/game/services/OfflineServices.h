#pragma once
// The backend of a game with no ad network: nothing to show, nothing to wait for.
#include "game/services/PublisherServices.h"

namespace twang {

class OfflineServices final : public ServicesBackend {
public:
    // `remoteArrived`: remote values were read at start (remote.json), reported with the ready event.
    explicit OfflineServices(bool remoteArrived) : remoteArrived_(remoteArrived) {}
    const char* Name() const override { return "offline"; }
    bool IsRewardedVideoReady() override { return false; }
    bool ServesVideos() const override { return false; }
    void PlayRewardedVideo(const std::string& location, std::function<void(bool)> done) override;
    void PlayInterstitial(const std::string& location, std::function<void()> next) override;
    bool HasInternet() override { return true; }
    void PromptRateUs() override;
    void OpenRateUs() override;
    bool NeedsPrivacySettings() override { return false; }
    void OpenPrivacySettings() override;
    void OpenPrivacyPolicy() override;
    void OpenTermsOfUse() override;
    bool HandleBack() override { return false; }
    void Tick(float unscaledDt) override;
    void SceneLoaded(const std::string& name) override;

private:
    bool remoteArrived_;
    bool readyPending_ = false;
};

}  // namespace twang
