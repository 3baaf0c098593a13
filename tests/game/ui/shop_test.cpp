// The knife shop on the real play scene: the shop is opened, paged and bought from with the
// finger on its controls, the way a player reaches them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/cutting/InputManager.h"
#include "game/missions/MissionManager.h"
#include "game/services/TestAdServices.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;
using State = GameManager::GamePlayState;

namespace {

// Knives of the catalogue the cases lean on (tools/content/gen_cutter.py).
constexpr int kParing = 1;   // the cheapest coin knife, 100 coins
constexpr int kChef = 2;     // 500 coins
constexpr int kKatana = 8;   // video knife, unlocked from level order 6
constexpr int kScalpel = 9;  // gift knife, mission 1, on page 2
// The knife lent for the special-knife trial: accepting the trial puts it in CurrentKnife, and
// Knife24 is stored once its video has been watched.
constexpr int kSpecial = 24;

// The number is padded to two digits to match the scene's names: 3 gives Slot03, 24 gives Slot24.
// Slots count from 0, the same index the catalogue and the stored "Knife" keys use.
std::string SlotPath(int i) {
    return "Canvas/ShopScreen/View/Panel/Slot" + std::string(i < 10 ? "0" : "") + std::to_string(i);
}

// Shared ground for the shop cases. A case sets its presets first and then calls Start, since the
// presets are the stored values that start is meant to find. OpenShop comes after Start.
class Shop : public GameTest {
protected:
    void SetUp() override {
        UseTestLevels();
        // Missions count from the third level on.
        Preset("VlevelCount", 2);
    }
    // Looked up on each call and not kept in a member: cases start or reload the scene several
    // times, and a reference held across that could point at the old one.
    ShopManager& S() { return *ShopManager::instance; }
    UIController& UI() { return *UIController::instance; }
    // A null object counts as not shown. Being active is all that is asked, including through the
    // parents; whether the view's mask clips the object is a separate matter that a Press finds
    // out.
    static bool Shown(eng::SceneObject* o) { return o && o->activeInHierarchy(); }
    // at() throws on an index past the slots, so a wrong number ends the case instead of reading
    // beyond the list.
    eng::SceneObject* Slot(int i) { return S().Slots().at(static_cast<size_t>(i)); }
    // Parts go by child order, so rearranging a slot in the scene breaks these cases. As used
    // here: 0 is the selection marker, 1 the price, 2 the picture, 3 the lock, 4 the video
    // control, 5 the gift panel.
    eng::SceneObject* PartOf(int i, int part) { return eng::ChildAt(Slot(i), part); }
    std::string PartText(int i, int part) {
        return TextOf(eng::ChildAt(PartOf(i, part), 0)->GetComponent<eng::Text>());
    }
    // Reads the button's own state and not its reach: an interactable slot on another page still
    // refuses a finger.
    bool Tappable(int i) { return Slot(i)->GetComponent<eng::Button>()->IsInteractable(); }
    // What the toast reads: it is handed a phrase key and shows the key's translation.
    std::string Toast() {
        // A hidden toast reads as the empty string, so a case can check that no message came up
        // with the same call it uses to read one.
        if (!Shown(UI().hud.messagePopUp)) return "";
        eng::Text* t = eng::ChildAt(UI().hud.messagePopUp, 0)->GetComponent<eng::Text>();
        t->Localize();
        return TextOf(t);
    }
    int Normal(MissionType t) { return MissionManager::instance->NormalCount(t); }

    // The shop is reached from the main menu by a real press. A failed ASSERT in a helper ends the
    // helper and marks the case as failed, but the case's following lines still run.
    void OpenShop() {
        ReachPlay();
        ASSERT_TRUE(Press("Canvas/MainMenuScreen/Shop")) << lastPress;
        ASSERT_TRUE(Shown(S().ShopScreen));
    }
    // Needs a page to the right: on the last page the arrow is hidden, and the press would fail.
    void NextPage() { ASSERT_TRUE(Press("Canvas/ShopScreen/Pages/Right")) << lastPress; }
};

// ---- Buying --------------------------------------------------------------------------------------

struct BuyCase {
    // The name becomes the suffix of the test's name, so it has to be unique among the values and
    // made of letters, digits or underscores.
    const char* name;
    int coins;
    bool bought;
};

// Shop already brings the test base class, so only the parameter interface is added. TestWithParam
// would bring in a second copy of that base.
class Buying : public Shop, public ::testing::WithParamInterface<BuyCase> {};

// The paring knife costs 100. With 100 coins the purchase leaves 0 and the knife is taken in hand
// at once; with 99 nothing stored changes and the toast explains why.
TEST_P(Buying, ExactlyThePriceBuysOneCoinShortShowsTheToast) {
    const BuyCase& c = GetParam();
    Preset("Coins", c.coins);
    Start();
    OpenShop();
    ASSERT_TRUE(Press(SlotPath(kParing))) << lastPress;
    if (c.bought) {
        EXPECT_EQ(Stored("Knife1"), 1);
        EXPECT_EQ(Stored("CurrentKnife"), kParing);
        EXPECT_EQ(Stored("Coins"), c.coins - 100);
        // The label is compared as well as the stored value, since a purchase could be saved
        // without the display being refreshed.
        EXPECT_EQ(TextOf(UI().hud.coins.back()), std::to_string(c.coins - 100));
        EXPECT_TRUE(Shown(PartOf(kParing, 0))) << "the selection marker moves onto the bought knife";
        EXPECT_FALSE(Shown(PartOf(0, 0)));
        EXPECT_FALSE(Shown(PartOf(kParing, 1))) << "an owned knife shows no price";
        EXPECT_EQ(InputManager::instance->knifeID, kParing);
        // One tap counts for two missions: the knife is bought, and it is also put in hand.
        EXPECT_EQ(Normal(MissionType::BuyKnife), 1);
        EXPECT_EQ(Normal(MissionType::PlayKnife), 1);
        EXPECT_TRUE(Shown(S().ShopScreen)) << "the shop stays open after a purchase";
        EXPECT_EQ(Toast(), "");
    } else {
        EXPECT_EQ(Stored("Knife1"), 0);
        EXPECT_EQ(Stored("CurrentKnife"), 0);
        EXPECT_EQ(Stored("Coins"), c.coins);
        EXPECT_EQ(Toast(), eng::Localization::Get().Translate("NOT ENOUGH COINS"));
        EXPECT_EQ(Normal(MissionType::BuyKnife), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shop, Buying,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 100, true}, BuyCase{"OneCoinShort", 99, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Coins are not preset, and a fresh start does not cover the 500 of this knife. The expected words
// are written out, because comparing with Translate, as the purchase case does, would not notice a
// wrong entry in the language table.
TEST_F(Shop, TheToastSpeaksThePlayersLanguage) {
    Start("offline", "German");
    OpenShop();
    ASSERT_TRUE(Press(SlotPath(kChef))) << lastPress;
    EXPECT_EQ(Toast(), "NICHT GENUG MÜNZEN");
}

// Level order 5 is one short of the katana's 6. Orders count from 0 while the lock counts from 1,
// so order 6 reads as level 7. Mission group 0 is likewise short of the scalpel's 1, and with
// daily missions on its lock speaks of a week.
TEST_F(Shop, TheLocksSpeakThePlayersLanguage) {
    Preset("levelOrder", 5);
    Preset("isDailyMission", 1);
    Preset("normalMissionID", 0);
    Start("offline", "Russian");
    OpenShop();
    EXPECT_EQ(PartText(kKatana, 3), "Уровень 7");
    NextPage();
    EXPECT_EQ(PartText(kScalpel, 3), "Неделя 1");
}

// The 40 coins are far below this knife's price of 500, so a price check wrongly applied to an
// owned knife would show up as a refusal or a changed balance.
TEST_F(Shop, AnOwnedKnifeIsTakenFreeAndCountsPlayKnife) {
    Preset("Knife2", 1);
    Preset("Coins", 40);
    Start();
    OpenShop();
    EXPECT_FALSE(Shown(PartOf(kChef, 1)));
    ASSERT_TRUE(Press(SlotPath(kChef))) << lastPress;
    EXPECT_EQ(Stored("CurrentKnife"), kChef);
    EXPECT_EQ(Stored("Coins"), 40);
    EXPECT_EQ(Normal(MissionType::PlayKnife), 1);
    EXPECT_EQ(Normal(MissionType::BuyKnife), 0);
    // The next level is played with it.
    ASSERT_TRUE(Press("Canvas/ShopScreen/Header/Close")) << lastPress;
    EXPECT_EQ(eng::Time::timeScale, 1);
    // The fresh scene has to pick the knife up from the stored value, which proves that the choice
    // outlives the scene it was made in.
    Reload();
    EXPECT_EQ(InputManager::instance->knifeID, kChef);
    EXPECT_TRUE(Shown(S().Knifes[kChef].knife));
    EXPECT_FALSE(Shown(S().Knifes[0].knife));
}

// ---- Video and gift knives ---------------------------------------------------------------------------

TEST_F(Shop, AVideoKnifeIsLockedBelowItsLevelAndWatchedForFromIt) {
    // One below the katana's level order of 6, so the lock is shown and both the video control and
    // the price are hidden.
    Preset("levelOrder", 5);
    Start("test");
    OpenShop();
    EXPECT_TRUE(Shown(PartOf(kKatana, 3)));
    EXPECT_EQ(PartText(kKatana, 3), "Level 7");
    EXPECT_FALSE(Shown(PartOf(kKatana, 4)));
    EXPECT_FALSE(Shown(PartOf(kKatana, 1)));
    // A locked slot does not take the press at all, so the false result is what is wanted here.
    EXPECT_FALSE(Press(SlotPath(kKatana)));

    // The same case starts again exactly at the threshold: order 6 is enough, and the lock gives
    // way to the video control.
    Preset("levelOrder", 6);
    Start("test");
    OpenShop();
    EXPECT_FALSE(Shown(PartOf(kKatana, 3)));
    EXPECT_TRUE(Shown(PartOf(kKatana, 4)));
    // Before the network has a video: the toast, nothing stored.
    ASSERT_TRUE(Press(SlotPath(kKatana))) << lastPress;
    EXPECT_EQ(Toast(), eng::Localization::Get().Translate("NO ADS AVAILABLE"));
    EXPECT_EQ(Stored("Knife8"), 0);
    ASSERT_TRUE(RunUntil([] { return PublisherServices::IsRewardedVideoReady(); }, 600));
    ASSERT_TRUE(Press(SlotPath(kKatana))) << lastPress;
    // The reward may come only through the video, so the case first makes sure that one is really
    // playing before it lets the time pass.
    ASSERT_STREQ(TestAdServices::current()->showing(), "video");
    // Watched to the end (and closed, where the overlay waits for that).
    Frames(static_cast<int>(TestAdServices::kVideoSeconds * 90) + 20);
    if (engine->world().Find("TestAdOverlay/Panel/Close")) {
        ASSERT_TRUE(Press("TestAdOverlay/Panel/Close")) << lastPress;
    }
    EXPECT_EQ(Stored("Knife8"), 1);
    EXPECT_EQ(Stored("CurrentKnife"), kKatana);
    EXPECT_FALSE(Shown(PartOf(kKatana, 4)));
    EXPECT_TRUE(Shown(PartOf(kKatana, 0)));
}

// The group goes into normalMissionID. The lock's text is compared only when a lock is expected,
// so the other cases leave it empty.
struct GiftCase {
    const char* name;
    int mission, daily, group;
    bool giftPanel, locked, tappable;
    const char* lockText;
};

class GiftKnife : public Shop, public ::testing::WithParamInterface<GiftCase> {};

// The scalpel belongs to mission 1. It needs a mission kind switched on and the group reached:
// group 0 shows the lock, group 1 hands the knife over on a tap. The 5000 coins are there to show
// that none of them are spent.
TEST_P(GiftKnife, ShowsItsPanelOrItsMissionLockOrIsHandedOverFree) {
    const GiftCase& c = GetParam();
    Preset("isMission", c.mission);
    Preset("isDailyMission", c.daily);
    Preset("normalMissionID", c.group);
    Preset("Coins", 5000);
    Start();
    OpenShop();
    NextPage();
    EXPECT_EQ(S().currentPage, 2);
    EXPECT_EQ(Shown(PartOf(kScalpel, 5)), c.giftPanel);
    EXPECT_EQ(Shown(PartOf(kScalpel, 3)), c.locked);
    if (c.locked) {
        EXPECT_EQ(PartText(kScalpel, 3), c.lockText);
    }
    // Without a mission kind on, the gift keeps its price tag.
    EXPECT_EQ(Shown(PartOf(kScalpel, 1)), c.giftPanel);
    EXPECT_EQ(Tappable(kScalpel), c.tappable);
    // The press is both the check and the action: it must land exactly when the slot is tappable,
    // and the stored values below depend on it having been tried.
    EXPECT_EQ(Press(SlotPath(kScalpel)), c.tappable) << lastPress;
    EXPECT_EQ(Stored("Knife9"), c.tappable ? 1 : 0);
    EXPECT_EQ(Stored("Coins"), 5000) << "a gift costs nothing";
}

// The first case has group 5, well past mission 1, and still gives nothing: with both mission
// kinds off the group alone does not open the gift.
INSTANTIATE_TEST_SUITE_P(Shop, GiftKnife,
                         ::testing::Values(GiftCase{"NoMissions", 0, 0, 5, true, false, false, ""},
                                           GiftCase{"MissionNotReached", 1, 0, 0, false, true, false, "Mission 1"},
                                           GiftCase{"WeekNotReached", 0, 1, 0, false, true, false, "Week 1"},
                                           GiftCase{"MissionReached", 1, 0, 1, false, false, true, ""}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- Pictures -----------------------------------------------------------------------------------------

TEST_F(Shop, EverySlotShowsItsKnifesOwnPicture) {
    Start();
    OpenShop();
    // Keyed by the pixels and not by the sprite's name, so two differently named icons with the
    // same image fall together and the final size comes out too small.
    std::set<std::vector<uint8_t>> pictures;
    for (size_t i = 0; i < S().Knifes.size(); ++i) {
        const KnifeSlot& k = S().Knifes[i];
        ASSERT_TRUE(k.shopIcon) << k.knifeName;
        EXPECT_EQ(k.shopIcon->name, "Icons/Knives/" + k.knife->name) << "the picture of the knife's own model";
        EXPECT_EQ(eng::ChildAt(Slot(static_cast<int>(i)), 2)->GetComponent<eng::Image>()->sprite, k.shopIcon);
        pictures.insert(k.shopIcon->pixels());
    }
    EXPECT_EQ(pictures.size(), S().Knifes.size()) << "no two knives share a picture";
}

// ---- Pages ---------------------------------------------------------------------------------------------

TEST_F(Shop, ThePageArithmetic) {
    // With three pages the borders lie halfway between the stops, at 0.25 and 0.75: 0.24 is still
    // page 1, 0.26 is page 2, 0.76 is page 3. Scrolling past an end, as 1.2 or -0.1 does, stays on
    // the last or first page.
    struct Scroll {
        float x;
        int page;
    };
    // Three pages sit at 0, 0.5 and 1: the page shown is the nearest.
    for (Scroll s : {Scroll{0, 1}, Scroll{0.24f, 1}, Scroll{0.26f, 2}, Scroll{0.5f, 2}, Scroll{0.74f, 2},
                     Scroll{0.76f, 3}, Scroll{1, 3}, Scroll{1.2f, 3}, Scroll{-0.1f, 1}})
        EXPECT_EQ(ShopManager::PageForScroll(s.x, 3), s.page) << "x = " << s.x;
    // With a single page there is nowhere to scroll to, so 0.9 is still page 1.
    EXPECT_EQ(ShopManager::PageForScroll(0.9f, 1), 1);
    EXPECT_EQ(ShopManager::PageForScroll(0.9f, 0), 1) << "a layout without dots";

    struct Current {
        int knife;
        int page;
    };
    // A page holds nine slots, so a knife's page is its index divided by 9, rounded down, plus 1.
    // Knives 8 and 9 stand on the two sides of the first border; 25 gives 2 + 1 = 3.
    for (Current c : {Current{8, 1}, Current{9, 2}, Current{25, 3}}) {
        SCOPED_TRACE(c.knife);
        // Drops the presets of the previous round, and the fixture's own with them. Values already
        // stored stay: the last part of this case counts on knife 25 still being in hand.
        presets.clear();
        Preset("Knife" + std::to_string(c.knife), 1);
        Preset("CurrentKnife", c.knife);
        Start();
        ReachPlay();
        // Measured before the shop opens, because opening moves the panel to the page of the
        // current knife.
        float home = S().shopPanel->transform.localPosition().x;
        OpenShop();
        EXPECT_EQ(S().currentPage, c.page);
        // Each page further moves the panel 1417 units to the left: page 1 stands at home, page 3
        // at home - 2834.
        EXPECT_FLOAT_EQ(S().shopPanel->transform.localPosition().x, home - 1417.0f * static_cast<float>(c.page - 1));
        EXPECT_EQ(Shown(S().Left), c.page != 1);
        EXPECT_EQ(Shown(S().Right), c.page != 3) << "the catalogue fills three pages";
        EXPECT_TRUE(Shown(Slot(c.knife))) << "the current knife's slot is on the page shown";
        // The page shown is where the finger finds it (an owned gift knife out of missions stays
        // inert, as every gift does then).
        if (Tappable(c.knife)) {
            EXPECT_TRUE(Press(SlotPath(c.knife))) << lastPress;
        }
    }
    // As many pages and dots as the catalogue fills: the knife in hand (25) is on the third, the
    // last, whose right arrow is gone; the left arrow walks back to the first.
    presets.clear();
    Start();
    OpenShop();
    ASSERT_EQ(S().currentPage, 3);
    // Adding 8 before dividing by 9 rounds up, so a partly filled page counts: 27 knives fill 3
    // pages, 28 need 4.
    EXPECT_EQ(S().pages.size(), (S().Knifes.size() + 8) / 9);
    EXPECT_FALSE(Shown(S().Right));
    for (int p = 2; p >= 1; --p) {
        ASSERT_TRUE(Press("Canvas/ShopScreen/Pages/Left")) << lastPress;
        EXPECT_EQ(S().currentPage, p);
    }
    EXPECT_FALSE(Shown(S().Left));
    NextPage();
    EXPECT_EQ(S().currentPage, 2);
}

TEST_F(Shop, EverySlotOfAPageTakesItsOwnKnifeByPath) {
    // Enough coins that no purchase in the run through the catalogue should fail for want of
    // money.
    Preset("Coins", 100000);
    Start();
    OpenShop();
    // A press on a slot of another page does not land: the view clips it.
    EXPECT_FALSE(Press(SlotPath(9)));
    std::set<int> taken;
    for (int i = 0; i < static_cast<int>(S().Knifes.size()); ++i) {
        // Slots 9, 18 and so on begin a page, so the page is turned before the slot is pressed.
        // The turn comes before the check for a tappable slot; otherwise an inert first slot would
        // leave the run one page behind.
        if (i > 0 && i % 9 == 0) NextPage();
        if (!Tappable(i)) continue;
        ASSERT_TRUE(Press(SlotPath(i))) << lastPress;
        // A press that lands need not take the knife, since a video knife wants its video first.
        // Only what ended up in hand is recorded.
        if (Stored("CurrentKnife") == i) taken.insert(i);
    }
    // Every coin knife was bought and taken, each by its own slot.
    for (int i = 0; i < static_cast<int>(S().Knifes.size()); ++i)
        if (S().Knifes[static_cast<size_t>(i)].currencyType == CurrencyType::Coin) {
            EXPECT_TRUE(taken.count(i)) << i;
        }
}

TEST_F(Shop, OpenedWithAVideoReadyTheShopOffersMoreCoinsAndReportsItsVideoOffers) {
    Preset("levelOrder", 6);  // the first three video knives are offered, the rest locked
    Preset("Coins", 10);
    Start("test");
    ReachPlay();
    ASSERT_TRUE(RunUntil([] { return PublisherServices::IsRewardedVideoReady(); }, 600));
    // The shop is opened by hand in this case because two steps belong between reaching play and
    // the press: waiting for a video, and clearing the reports so that just those of the opening
    // are compared.
    PublisherServices::ClearReports();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Shop")) << lastPress;
    std::vector<std::string> offered;
    for (const AnalyticsReport& r : Reports())
        if (r.name == "rvImpression")
            offered.push_back(r.params["location"].get<std::string>() + ":" + r.params["itemName"].dump());
    // The order matters too: the coin offer comes first and names no item, which dumps as null,
    // then the knives in catalogue order. An item's name keeps its JSON quotes.
    EXPECT_EQ(offered, (std::vector<std::string>{"coinsReward:null", "knifeReward:\"Pizza Cutter\"",
                                                 "knifeReward:\"Blaster\"", "knifeReward:\"Katana\""}));
    ASSERT_TRUE(Press("Canvas/ShopScreen/MoreCoins")) << lastPress;
    ASSERT_STREQ(TestAdServices::current()->showing(), "video");
    Frames(static_cast<int>(TestAdServices::kVideoSeconds * 90) + 20);
    if (engine->world().Find("TestAdOverlay/Panel/Close")) {
        ASSERT_TRUE(Press("TestAdOverlay/Panel/Close")) << lastPress;
    }
    // The pop-up plays in game time, which the open shop holds: the coins come once it closes.
    EXPECT_TRUE(Shown(eng::ChildAt(S().MoreCoinsButton, 0)));
    EXPECT_FALSE(S().MoreCoinsButton->GetComponent<eng::Button>()->IsInteractable());
    ASSERT_TRUE(Press("Canvas/ShopScreen/Header/Close")) << lastPress;
    // Game time runs again once the shop is closed, and the pop-up needs some of it before it
    // pays.
    Seconds(1.5);
    // The 10 coins at the start plus 250 for the video.
    EXPECT_EQ(Stored("Coins"), 260);
}

// ---- Opening and closing -------------------------------------------------------------------------------

TEST_F(Shop, OpeningHoldsPlayAndTheCutterClosingGivesThemBack) {
    Start();
    OpenShop();
    EXPECT_EQ(eng::Time::timeScale, 0);
    EXPECT_TRUE(View().ScreenShown("ShopScreen"));
    ASSERT_TRUE(Press("Canvas/ShopScreen/Header/Close")) << lastPress;
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(Shown(S().ShopScreen));
}

TEST_F(Shop, ClosingOverTheChestScreenMovesOn) {
    Preset("EnableChest", 1);
    Start();
    ReachPlay();
    // The chest preset has to make this a pinata level; any other level would not lead to the
    // chest screen awaited below.
    ASSERT_EQ(GameManager::CurrentGameType(), GameType::Pinata);
    Game().CURRENTGAMEPLAYSTATE(State::Win);
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.chestScreen); }, 1500));
    ASSERT_TRUE(Press("Canvas/chestScreen/Card/Shop")) << lastPress;
    // Each scene has its own manager, so a different pointer later means that a new scene has been
    // loaded. It is taken before the press that sets this off.
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/ShopScreen/Header/Close")) << lastPress;
    EXPECT_TRUE(UI().movedOn());
    EXPECT_TRUE(RunUntil([&] { return GameManager::Instance != before && InPlay(); }));
}

// ---- The weapon choice ----------------------------------------------------------------------------------

TEST_F(Shop, TheWeaponChoiceComesOnEvenLevelsOnly) {
    // Level count 3 is odd and brings no choice; the second start, with 4, does.
    Preset("isWeaponSelect", 1);
    Preset("VlevelCount", 3);
    Start();
    ReachPlay();
    EXPECT_FALSE(Shown(UI().menus.WeaponScreen));
    presets.clear();
    Preset("isWeaponSelect", 1);
    Preset("VlevelCount", 4);
    Start();
    // The choice holds game time from the level's first frame; the level's label waits for it.
    ASSERT_TRUE(RunUntil([&] { return UIController::instance && Shown(UI().menus.WeaponScreen); }));
    EXPECT_EQ(eng::Time::timeScale, 0);
    ASSERT_TRUE(Press("Canvas/WeaponScreen/Card/Close")) << lastPress;
    EXPECT_EQ(eng::Time::timeScale, 1);
}

TEST_F(Shop, TheWeaponDrawsOneOwnedKnifeLikeCoinKnivesAndSeveralNeverTheCurrent) {
    Start();
    ReachPlay();
    // Only the starting knife owned: slots 0 and 1 offer owned or coin knives.
    for (int round = 0; round < 40; ++round) {
        S().CheckChooseWeapon();
        for (int s = 0; s < 2; ++s) {
            const KnifeSlot& k = S().Knifes[static_cast<size_t>(S().weaponslot[s].id)];
            EXPECT_TRUE(k.currencyType == CurrencyType::Coin || ShopManager::Owned(k.id)) << k.knifeName;
        }
        // The third slot is the one kept for a video knife.
        EXPECT_EQ(S().Knifes[static_cast<size_t>(S().weaponslot[2].id)].currencyType, CurrencyType::RewardedVideo);
    }
    presets.clear();
    Preset("Knife3", 1);
    Preset("Knife5", 1);
    Preset("CurrentKnife", 3);
    Start();
    ReachPlay();
    std::set<int> offered;
    // Two knives can come up here. If both are equally likely, the chance of missing one of them
    // in 60 rounds is 1 in 2 to the power of 59.
    for (int round = 0; round < 60; ++round) {
        S().CheckChooseWeapon();
        offered.insert(S().weaponslot[0].id);
    }
    // Knives 0, 3 and 5 are owned, the first without any preset. Knife 3 is in hand and drops out,
    // which leaves 0 and 5.
    EXPECT_EQ(offered, (std::set<int>{0, 5})) << "slot 0 offers the owned knives other than the one in hand";
}

TEST_F(Shop, ChoosingAWeaponTakesItAndPlaysTheKnifeIntro) {
    Preset("isWeaponSelect", 1);
    Preset("VlevelCount", 4);
    Preset("Knife5", 1);
    Start();
    ASSERT_TRUE(RunUntil([&] { return UIController::instance && Shown(UI().menus.WeaponScreen); }));
    // Read before the press, since which knife the slot offers is up to the draw.
    int offered = S().weaponslot[0].id;
    ASSERT_TRUE(Press("Canvas/WeaponScreen/Card/Weapon0")) << lastPress;
    EXPECT_EQ(Stored("CurrentKnife"), offered);
    EXPECT_FALSE(Shown(UI().menus.WeaponScreen));
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_TRUE(InputManager::instance->inputDisable) << "the intro holds the knife";
    Seconds(2.0);
    // Two seconds of running time are enough for the intro to end and hand control back.
    EXPECT_FALSE(InputManager::instance->inputDisable);
}

// ---- The special-knife trial ------------------------------------------------------------------------------

TEST_F(Shop, TheTrialKnifeIsKeptThroughARetryAndGivenBackAtTheWin) {
    // Both values lead to the trial offer: the teaser is switched on, and a count of 2 makes the
    // next win the third.
    Preset("isknifeTeaser", 1);
    Preset("VlevelCount", 2);
    // Every video knife already made available: a win moves straight on.
    Preset("RV_KnifeCount", 100);
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress;
    Game().CURRENTGAMEPLAYSTATE(State::Win);  // the third won level
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.SPKnifeScreen1); }, 1500)) << View().Where();
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/SPKnifeScreen1/Card/Accept")) << lastPress;
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance != before && InPlay(); }));
    EXPECT_TRUE(Levels().spKnife);
    EXPECT_EQ(Stored("CurrentKnife"), kSpecial);
    // The knife in hand before the trial is remembered here, so that the win can put it back.
    EXPECT_EQ(Stored("oldKnife"), 0);
    EXPECT_EQ(InputManager::instance->knifeID, kSpecial);
    // A lost trial level is retried with the trial knife.
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress;
    Game().CURRENTGAMEPLAYSTATE(State::Lose);
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.GameOverScreen); }, 1500));
    before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/GameOverScreen/Retry")) << lastPress;
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance != before && InPlay(); }));
    EXPECT_EQ(InputManager::instance->knifeID, kSpecial);
    // Won: the old knife is back, and the offer to keep the special one follows.
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress;
    Game().CURRENTGAMEPLAYSTATE(State::Win);
    // Checked without letting a frame pass: the old knife returns with the win itself, not with
    // the offer screen that comes later.
    EXPECT_EQ(Stored("CurrentKnife"), 0);
    EXPECT_EQ(InputManager::instance->knifeID, 0);
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.SPKnifeScreen2); }, 1500));
    // No ad network here: no video control, and its decline control shows with the screen.
    EXPECT_TRUE(Shown(UI().offers.NoThanks[4]));
    EXPECT_FALSE(Shown(UI().offers.AdButton[4]));
    before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/SPKnifeScreen2/Card/NoThanks")) << lastPress;
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance != before && InPlay(); }));
    // Declining leaves the special knife unowned, and the next scene starts with the old one.
    EXPECT_EQ(Stored(("Knife" + std::to_string(kSpecial)).c_str()), 0);
    EXPECT_EQ(InputManager::instance->knifeID, 0);
}

TEST_F(Shop, TheKeepControlWatchesTheVideoAndOwnsTheSpecialKnife) {
    Preset("isknifeTeaser", 1);
    Preset("checkSPKnife", 1);  // this scene plays the trial level
    Preset("RV_KnifeCount", 100);
    Start("test");
    ReachPlay();
    ASSERT_TRUE(Levels().spKnife);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress;
    Game().CURRENTGAMEPLAYSTATE(State::Win);
    ASSERT_TRUE(RunUntil([&] { return Shown(UI().levelEnd.SPKnifeScreen2); }, 1500)) << View().Where();
    ASSERT_TRUE(RunUntil([] { return PublisherServices::IsRewardedVideoReady(); }, 600));
    // Taken before the video starts, because keeping the knife also moves on to a new scene, which
    // the wait further down recognises by the changed pointer.
    GameManager* before = GameManager::Instance;
    ASSERT_TRUE(Press("Canvas/SPKnifeScreen2/Card/Watch")) << lastPress;
    ASSERT_STREQ(TestAdServices::current()->showing(), "video");
    Frames(static_cast<int>(TestAdServices::kVideoSeconds * 90) + 20);
    if (engine->world().Find("TestAdOverlay/Panel/Close")) {
        ASSERT_TRUE(Press("TestAdOverlay/Panel/Close")) << lastPress;
    }
    EXPECT_EQ(Stored("Knife24"), 1);
    EXPECT_EQ(Stored("CurrentKnife"), kSpecial);
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance != before && InPlay(); }));
    EXPECT_EQ(InputManager::instance->knifeID, kSpecial);
}

// ---- Bad stored values ---------------------------------------------------------------------------------------

TEST_F(Shop, DamagedStoredValuesLeaveASoundShop) {
    // One kind of damage each: a knife past the catalogue, a negative knife, an ownership flag
    // that is not 1, a negative balance. Knife 5 is stored properly and shows that good values
    // survive beside the bad ones.
    Preset("CurrentKnife", 99);
    Preset("oldKnife", -3);
    Preset("Knife2", 7);
    Preset("Coins", -50);
    Preset("Knife5", 1);
    Start();
    OpenShop();
    // Knife numbers out of range fall back to the starting knife, 0, and a negative balance
    // becomes 0.
    EXPECT_EQ(Stored("CurrentKnife"), 0);
    EXPECT_EQ(Stored("oldKnife"), 0);
    EXPECT_EQ(Stored("Coins"), 0);
    EXPECT_EQ(Stored("Knife2"), 7) << "the odd key is left for what it is, not taken as owned";
    EXPECT_TRUE(Shown(PartOf(0, 0)));
    EXPECT_TRUE(Shown(PartOf(kChef, 1))) << "knife 2 is not owned: it shows its price";
    EXPECT_FALSE(Shown(PartOf(5, 1))) << "knife 5 stays owned";
    EXPECT_EQ(InputManager::instance->knifeID, 0);
    // The slot takes the press, but the repaired balance of 0 does not cover the price of 100.
    ASSERT_TRUE(Press(SlotPath(kParing))) << lastPress;
    EXPECT_EQ(Stored("Knife1"), 0) << "no purchase the coins do not cover";
}

}  // namespace
