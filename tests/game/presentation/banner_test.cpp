// The backdrop under the advertising banner, sized from the banner height the publisher's
// services report, kept for the whole run; and the nudge of the coin counters on the one phone
// whose cut-out covers them. On the real scenes.
#include <gtest/gtest.h>

#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "game/presentation/BackgroundController.h"
#include "game/services/TestAdOverlay.h"
#include "game/services/TestAdServices.h"

using namespace twang;
using game_test::GameTest;

namespace {

// A missing object counts as not shown, and so does one that is active itself under an inactive
// parent.
bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

// SetUp only picks the test levels. Each test calls Start itself, because the ad network and the
// device have to be chosen before the game boots.
class Banner : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    // Dereferences Instance unchecked, so call it only while a controller exists: after Start and
    // ReachPlay, and not between destroying one and making the next.
    BackgroundController& Backdrop() { return *BackgroundController::Instance; }
    // The backdrop on the screen, in pixels of the headless 1080 x 1920 screen (one per unit).
    eng::Rect OnScreen() { return eng::RectTransform::Of(Backdrop().backgroundImage)->ScreenRect(); }
};

struct SizeCase {
    const char* name;
    int banner;
    // For a positive banner the height is the banner plus 20 and the offset is half the banner. A
    // banner of 150 gives 170 and 75, so the backdrop spans -10 to 160. At zero or below both are
    // 0, without the extra 20.
    float height, offset;
};

class BackdropSize : public Banner, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BackdropSize, FollowsTheBannerHeightAndShowsEvenWithNoBanner) {
    const SizeCase& c = GetParam();
    Start();
    ReachPlay();
    ASSERT_NE(BackgroundController::Instance, nullptr);
    EXPECT_FALSE(Shown(Backdrop().backgroundImage)) << "no banner has been reported yet";
    // Raising the event by hand stands in for an ad network's report, so any height can be tried,
    // even a negative one.
    PublisherServices::BannerChanged.Raise(c.banner);
    Frames(1);
    EXPECT_TRUE(Shown(Backdrop().backgroundImage));
    // The height is remembered as reported, not clamped: the Negative case expects -40 here
    // although the backdrop's own height is 0.
    EXPECT_EQ(BackgroundController::backgroundLastHeight, c.banner);
    EXPECT_FLOAT_EQ(Backdrop().backgroundRect->sizeDelta.y, c.height);
    EXPECT_FLOAT_EQ(Backdrop().backgroundRect->anchoredPosition.y, c.offset);
    eng::Rect r = OnScreen();
    EXPECT_FLOAT_EQ(r.height, c.height);
    EXPECT_FLOAT_EQ(r.width, 1080) << "the whole width of the screen";
    // r.y is the lower edge, so half the height is added to reach the centre: for 150, -10 + 85 =
    // 75.
    EXPECT_FLOAT_EQ(r.y + r.height / 2, c.offset) << "its centre above the screen's lower edge";
}

INSTANTIATE_TEST_SUITE_P(Heights, BackdropSize,
                         ::testing::Values(SizeCase{"Banner150", 150, 170, 75}, SizeCase{"NoBanner", 0, 0, 0},
                                           SizeCase{"Negative", -40, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing is raised by hand here: the simulated network's own report must size the backdrop. For a
// banner of height h the top edge is h/2 + (h + 20)/2 = h + 10, and the lower edge is -10.
TEST_F(Banner, TheTestNetworksBannerHasTheBackdropRightUnderIt) {
    Start("test");
    ReachPlay();
    Frames(1);
    ASSERT_NE(TestAdServices::current(), nullptr);
    eng::SceneObject* strip = engine->world().Find("TestAdOverlay/Banner");
    ASSERT_TRUE(Shown(strip));
    eng::Rect banner = eng::RectTransform::Of(strip)->ScreenRect();
    EXPECT_FLOAT_EQ(banner.y, 0);
    EXPECT_FLOAT_EQ(banner.height, TestAdServices::kBannerHeight);
    ASSERT_TRUE(Shown(Backdrop().backgroundImage));
    eng::Rect backdrop = OnScreen();
    EXPECT_FLOAT_EQ(backdrop.y + backdrop.height, banner.height + 10) << "10 above the banner";
    EXPECT_LT(backdrop.y, 0) << "and past the screen's edge below it";
}

TEST_F(Banner, WithoutANetworkTheTestNetworkReportsNoBannerAndTheBackdropLiesFlat) {
    Start("test", "English", true);
    ReachPlay();
    Frames(1);
    EXPECT_FALSE(engine->world().Find("TestAdOverlay/Banner"));
    // The backdrop stays hidden until a first report, so being shown at zero height tells a report
    // of no banner from no report at all.
    EXPECT_TRUE(Shown(Backdrop().backgroundImage));
    EXPECT_FLOAT_EQ(OnScreen().height, 0);
}

TEST_F(Banner, OneControllerForTheRunALaterCopyGoesAndANewOneRestoresTheLastHeight) {
    Start();
    ReachPlay();
    PublisherServices::BannerChanged.Raise(150);
    BackgroundController* first = BackgroundController::Instance;
    Reload();
    EXPECT_EQ(BackgroundController::Instance, first) << "kept across scene loads";
    EXPECT_FLOAT_EQ(first->backgroundRect->sizeDelta.y, 170);

    auto layout = eng::Resources::LoadTemplate("Banner/BannerBackground");
    ASSERT_TRUE(layout);
    eng::SceneObject* copy = eng::Instantiate(*layout);
    ASSERT_NE(copy, nullptr);
    // The id is taken while the copy still exists. After the next frame the pointer may no longer
    // be used, so the lookup goes by id.
    uint64_t copyId = copy->id();
    Frames(1);
    EXPECT_EQ(BackgroundController::Instance, first);
    EXPECT_EQ(engine->world().FindById(copyId), nullptr) << "the later copy removed itself";
    EXPECT_EQ(engine->world().FindObjectsOfType<BackgroundController>(true).size(), 1u);

    engine->world().Destroy(first->gameObject);
    Frames(1);
    EXPECT_EQ(BackgroundController::Instance, nullptr);
    PublisherServices::BannerChanged.Raise(150);  // heard by nobody now
    // No frame runs between this call and the checks below, so the new controller must register
    // itself and restore the height during Instantiate. The height comes from the static
    // backgroundLastHeight, which outlives the destroyed controller.
    eng::SceneObject* again = eng::Instantiate(*layout);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(BackgroundController::Instance, nullptr);
    EXPECT_TRUE(Shown(Backdrop().backgroundImage)) << "restored at once, before any banner event";
    EXPECT_FLOAT_EQ(Backdrop().backgroundRect->sizeDelta.y, 170);
    // A height other than the restored one is needed to show that the event arrived: 50 + 20 = 70,
    // not 170.
    PublisherServices::BannerChanged.Raise(50);
    EXPECT_FLOAT_EQ(Backdrop().backgroundRect->sizeDelta.y, 70) << "and listens from then on";
}

// ---- The device nudge ------------------------------------------------------------------------------

struct DeviceCase {
    const char* name;
    const char* model;
    const char* deviceName;
    bool moved;
};

class Nudge : public Banner, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(Nudge, MovesTheCoinCountersDownOnlyOnTheOnePhone) {
    const DeviceCase& c = GetParam();
    // The device has to be set before Start, so that the game boots on it.
    deviceModel = c.model;
    deviceName = c.deviceName;
    Start();
    ReachPlay();
    // The counters normally sit at -60; the nudge takes them 30 further down, to -90.
    float expected = -60.0f - (c.moved ? 30.0f : 0.0f);
    auto coinsY = [&](const char* path) {
        eng::SceneObject* o = engine->world().Find(path);
        // A counter that is not found yields a value no case expects, so the check fails instead
        // of dereferencing null.
        return o ? eng::RectTransform::Of(o)->anchoredPosition.y : 1e9f;
    };
    EXPECT_FLOAT_EQ(coinsY("Canvas/MainMenuScreen/Coins"), expected);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start"));
    Frames(1);
    EXPECT_FLOAT_EQ(coinsY("Canvas/GamePlayScreen/Coins"), expected) << "the in-play counter too, once shown";
}

// Either the model or the device name is enough: ByName pairs the right name with another model.
// ASisterModel has a close model number and a name that is the beginning of the matching one, so a
// loose prefix match would fail it.
INSTANTIATE_TEST_SUITE_P(Devices, Nudge,
                         ::testing::Values(DeviceCase{"ByModel", "samsung SM-G970F", "my phone", true},
                                           DeviceCase{"ByName", "samsung SM-X000", "Galaxy S10e", true},
                                           DeviceCase{"ASisterModel", "samsung SM-G973F", "Galaxy S10", false},
                                           DeviceCase{"ADesktop", "Desktop", "desktop", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
