/*
 * Sizes and places a backdrop for the advert banner from the height each BannerChanged report
 * carries. The first instance is kept across scene loads; Setup subscribes it and OnDestroy ends
 * the subscription, with ShowBannersBackground doing the layout in between. A separate component,
 * Galaxy_s10e, lowers its own rect once at start on a matching device.
 */
#include "game/presentation/BackgroundController.h"

#include "engine/app/Application.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(BackgroundController);
ENG_COMPONENT(Galaxy_s10e);

void BackgroundController::Describe(eng::Describer& d) { d.field("backgroundImage", backgroundImage); }

void BackgroundController::Awake() {
    DebugLog("Awake - start");
    // Setup runs for the kept instance alone, so one subscription exists and a later copy never
    // touches the backdrop.
    if (eng::ClaimInstance(Instance, this, eng::InstancePolicy::KeepFirst)) {
        owner_ = true;
        gameObject->world()->DontDestroyOnLoad(gameObject);
        Setup();
    } else {
        DebugLog("Awake -> another instance is kept; this one goes");
    }
    DebugLog("Awake - end");
}

void BackgroundController::Setup() {
    DebugLog("Setup - start");
    // Must come before the subscription and the replay below, because ShowBannersBackground skips
    // the size and position while the rect is null.
    backgroundRect = eng::RectTransform::Of(backgroundImage);
    bannerToken_ = PublisherServices::BannerChanged.Subscribe([this](int h) { ShowBannersBackground(h); });
    DebugLog("Setup -> Register Event");
    // With no height above 0 remembered, nothing is drawn here and the backdrop stays as laid out
    // until the first report.
    if (backgroundLastHeight > 0) {
        DebugLog(eng::format("Setup -> Last Height: {}", backgroundLastHeight));
        ShowBannersBackground(backgroundLastHeight);
    }
    DebugLog("Setup - end");
}

void BackgroundController::ShowBannersBackground(int adHeight) {
    DebugLog(eng::format("ShowBannersBackground -> adHeight = {}", adHeight));
    backgroundLastHeight = adHeight;
    float bannerHeight = static_cast<float>(adHeight);
    DebugLog(eng::format("ShowBannersBackground -> bannerHeight = {}", bannerHeight));
    // A margin of 10 above the banner; the backdrop's centre sits 10 lower than half its height,
    // so its lower edge runs 10 past the screen's bottom.
    float newHeight = bannerHeight > 0 ? bannerHeight + 20 : 0;
    DebugLog(eng::format("ShowBannersBackground -> newHeight = {}", newHeight));
    if (backgroundRect) {
        backgroundRect->sizeDelta.y = newHeight;
        DebugLog(eng::format("ShowBannersBackground -> backgroundRect.sizeDelta = ({}, {})",
                             backgroundRect->sizeDelta.x, backgroundRect->sizeDelta.y));
    }
    // A banner of 100 gives a height of 120 and an offset of 50, so the backdrop runs from -10 to
    // 110. The test for 0 keeps the offset at 0 without a banner, where the formula alone would
    // give -10.
    float heightOffset = newHeight > 0 ? newHeight * 0.5f - 10 : 0;
    DebugLog(eng::format("ShowBannersBackground -> heightOffset = {}", heightOffset));
    if (backgroundRect) {
        backgroundRect->anchoredPosition.y = heightOffset;
        DebugLog(eng::format("ShowBannersBackground -> backgroundRect.anchoredPosition = ({}, {})",
                             backgroundRect->anchoredPosition.x, backgroundRect->anchoredPosition.y));
    }
    // Shown with no banner too, at height 0: from the first banner report on it stays up.
    Show(backgroundImage, true);
}

void BackgroundController::DebugLog(const std::string& log) {
    eng::log::Info("ZK_DEBUG:: BackgroundController:: {}", log);
}

void BackgroundController::OnDestroy() {
    if (!owner_) return;
    // A token of 0 stands for no subscription, which is why it is set back to 0 afterwards.
    if (bannerToken_) {
        PublisherServices::BannerChanged.Unsubscribe(bannerToken_);
        DebugLog("OnDestroy -> banner event unsubscribed");
    }
    bannerToken_ = 0;
    eng::ReleaseInstance(Instance, this);
}

void Galaxy_s10e::Start() {
    rect = eng::RectTransform::Of(gameObject);
    const std::string& model = eng::Application::deviceModel;
    const std::string& name = eng::Application::deviceName;
    eng::log::Info("DEBUG_LOG: Galaxy_s10e -> DeviceModel = {}, DeviceName = {}", model, name);
    // Either match is enough, and a device that matches both is still moved once. The shift is
    // relative to the laid-out position, so running it again would add up.
    if (rect && (model == kModel || name == kName)) rect->anchoredPosition.y -= kNudge;
}

}  // namespace twang
