#include "game/services/OfflineServices.h"

#include "engine/core/Log.h"

namespace twang {

void OfflineServices::PlayRewardedVideo(const std::string& location, std::function<void(bool)> done) {
    eng::log::Info("ZK_DEBUG:: PublisherServices: no rewarded video for \"{}\"", location);
    if (done) done(false);
}

void OfflineServices::PlayInterstitial(const std::string& location, std::function<void()> next) {
    eng::log::Debug("ZK_DEBUG:: PublisherServices: no interstitial for \"{}\"", location);
    if (next) next();
}

void OfflineServices::PromptRateUs() { eng::log::Info("ZK_DEBUG:: PublisherServices: rate-us prompt"); }
void OfflineServices::OpenRateUs() { eng::log::Info("ZK_DEBUG:: PublisherServices: rate-us page"); }
void OfflineServices::OpenPrivacySettings() { eng::log::Info("ZK_DEBUG:: PublisherServices: privacy settings"); }
void OfflineServices::OpenPrivacyPolicy() { eng::log::Info("ZK_DEBUG:: PublisherServices: privacy policy"); }
void OfflineServices::OpenTermsOfUse() { eng::log::Info("ZK_DEBUG:: PublisherServices: terms of use"); }

void OfflineServices::SceneLoaded(const std::string& name) {
    if (name == "Level") readyPending_ = true;
}

void OfflineServices::Tick(float) {
    // Raised at the end of the frame in which "Level" appeared, once that scene's components
    // have woken and subscribed, never from inside the scene load itself.
    if (!readyPending_) return;
    readyPending_ = false;
    PublisherServices::RemoteValuesReady.Raise(remoteArrived_);
}

}  // namespace twang
