// Missions on the real play scene: claims pressed on the real screens, the prize meters, the gift
// screen and its collect control, and the daily period on the game's clock.
#include "engine/time/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameFixture.h"
#include "game/cutting/InputManager.h"
#include "game/missions/MissionManager.h"
#include "game/missions/TimeManager.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace game_test {

using twang::MissionManager;
using twang::MissionType;
using twang::TimeManager;

// Fixture for the mission tests. Progress lives in stored keys such as "dm_1_currentCount" for
// daily tasks and "m_1_Completed" for normal ones; the helpers write those keys, have the manager
// reread them, and then press the real controls.
class Missions : public GameTest {
protected:
    // Boots into the first level's menu with one set on; the mission button shows from the
    // third won level on.
    void Boot(const char* set, int levelsWon = 3) {
        // The presets come before Start() so that the game boots with them. To change a value once
        // the game is running, use Set() instead.
        Preset(set, 1);
        Preset("VlevelCount", levelsWon);
        Start();
        ReachPlay();
        Frames(2);
    }
    MissionManager& M() { return *MissionManager::instance; }
    twang::UIController& Hud() { return *twang::UIController::instance; }
    // Null reads as not shown, so a negative check also passes on an object that is missing.
    static bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }
    static std::string Text(const eng::Text* t) { return t ? t->text : std::string(); }
    // Writes straight into the running game's store. The manager is not told, so a test that needs
    // the screens to follow calls CheckMissionID() afterwards.
    void Set(const std::string& key, int v) { engine->prefs().SetInt(key, v); }
    // Stored progress for every task of a group, then the screens redrawn from it.
    template <class List>
    void Reach(const List& list, const char* prefix, int group) {
        // Groups are three consecutive entries of the list: group 2 is entries 6, 7 and 8. The key
        // uses the task's own missionId, which is not its place in the list: entry 0 of the daily
        // list has id 1. The count is set exactly on the target, the lowest value that can be
        // claimed.
        for (int i = 0; i < 3; ++i) {
            const twang::MissionRecord& m = list[static_cast<size_t>(3 * group + i)];
            Set(prefix + std::to_string(m.missionId) + "_currentCount", m.totalCount);
        }
        M().CheckMissionID();
    }
    void ReachDaily(int group) { Reach(M().dailyMissions, "dm_", group); }
    void ReachNormal(int group) { Reach(M().normalMissions, "m_", group); }
    // Real seconds, whatever the time scale.
    void RealSeconds(double s) {
        // The mission screens hold the time scale at 0, so the wait is measured on the unscaled
        // clock. The small allowance stops a sum of frame steps that lands a hair short of the end
        // from costing one more frame.
        double until = eng::Time::unscaledTime + s;
        while (eng::Time::unscaledTime + 1e-9 < until) engine->Frame();
    }
    // Slots run from 0 to 2. A failed press ends this helper but not the calling test, which
    // carries on with its next line.
    void Claim(const char* screen, int slot) {
        std::string path = std::string("Canvas/") + screen + "/Card/Slot" + std::to_string(slot) + "/Claim";
        ASSERT_TRUE(Press(path)) << path << ": " << lastPress;
    }
};

TEST_F(Missions, NothingCountsInTheFirstTwoLevelsAndTheButtonComesWithTheThird) {
    // The two thresholds differ. With 2 levels won the third is being played, so events count, but
    // the button is still hidden; 5 lies past both, and 0 and 1 lie before both.
    for (int won : {0, 1, 2, 5}) {
        SCOPED_TRACE("levels won " + std::to_string(won));
        Boot("isMission", won);
        int before = M().normalMissions[0].CURRENTCOUNT();
        // One event naming the same kind twice must add one and not two, as the next check shows.
        M().UpdateMissionCount(MissionType::Rubberband, MissionType::Rubberband);
        EXPECT_EQ(M().normalMissions[0].CURRENTCOUNT(), before + (won >= 2 ? 1 : 0));
        // NormalCount rises even where the stored count does not, so a failure can be told apart:
        // the event was lost, or it arrived and was wrongly counted or ignored.
        EXPECT_EQ(M().NormalCount(MissionType::Rubberband), 1) << "the event itself arrived";
        EXPECT_EQ(Shown(Hud().hud.missionButton), won >= 3) << "the mission button from the third won level on";
        // Ends this round's game by hand so that the next one boots afresh, and the presets are
        // emptied so they do not pile up. The framework calls TearDown once more after the body,
        // so it has to stand being called twice.
        TearDown();
        presets.clear();
    }
}

TEST_F(Missions, ATaskBecomesClaimableOnItsTargetAndKeepsCounting) {
    Boot("isDailyMission");
    const auto& task = M().dailyMissions[0];  // "Cut 10 bands"
    ASSERT_EQ(task.missionType, MissionType::Rubberband);
    // Leaves the task at 9 of 10, one event short, so the single event below is what makes it
    // claimable.
    Set("dm_" + std::to_string(task.missionId) + "_currentCount", task.totalCount - 1);
    M().CheckMissionID();
    const twang::MissionSlots& slot = M().dailyMissionSlots[0];
    EXPECT_FALSE(Shown(slot.ClaimButton) || slot.missionButton->interactable);
    EXPECT_FALSE(M().missionCompleted);

    M().UpdateMissionCount(MissionType::Rubberband, MissionType::Rubberband);
    EXPECT_TRUE(M().missionCompleted);
    EXPECT_EQ(Text(slot.Progress), "10/10");
    EXPECT_EQ(Text(slot.missionsText), "Cut 10 bands");
    // The badge is looked up by position, as the button's second child; reordering the button's
    // children in the scene would break this check.
    EXPECT_TRUE(Shown(Hud().hud.missionButton->transform.GetChild(1)->gameObject())) << "the badge says a claim waits";
    M().UpdateMissionCount(MissionType::Rubberband, MissionType::Rubberband);
    EXPECT_EQ(Text(slot.Progress), "11/10");
    // The text goes on to 11/10, but the bar stops at full instead of following to 1.1.
    EXPECT_EQ(slot.barFill->fillAmount, 1.0f);

    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    EXPECT_TRUE(View().ScreenShown("DailyMissionScreen"));
    // Opening the screen stops game time, which is why the tests below wait with RealSeconds.
    EXPECT_EQ(eng::Time::timeScale, 0.0f);
    EXPECT_TRUE(Shown(slot.ClaimButton));
    EXPECT_FALSE(Shown(M().dailyMissionSlots[1].ClaimButton)) << "a running task has nothing to claim";
}

TEST_F(Missions, AFullyClaimedDailyGroupMovesTheMeter) {
    Boot("isDailyMission");
    ReachDaily(0);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    RealSeconds(0.5);  // the screen has opened: the slots stand where they stay
    // Read before the first claim, so the later check covers the three payments together and would
    // also catch a task paid twice.
    int coins = Stored("Coins");
    int cash = 0;
    for (int i = 0; i < 3; ++i) cash += M().dailyMissions[size_t(i)].cash;
    // The slots are claimed in the order 0, 2, 1, so that the meter is seen to depend on the group
    // being complete and not on the last slot being pressed.
    Claim("DailyMissionScreen", 0);
    EXPECT_TRUE(Shown(M().dailyCoin)) << "the coin flies from the slot";
    RealSeconds(0.3);
    EXPECT_TRUE(Shown(M().dailyCoin)) << "for the length of its flight";
    eng::Vec3 coinAt = M().dailyCoin->transform.position();
    eng::Vec3 amountAt = M().dailyMissionSlots[0].CoinText->gameObject->transform.position();
    EXPECT_NEAR(coinAt.x, amountAt.x, 1.0f);
    EXPECT_NEAR(coinAt.y, amountAt.y, 1.0f);
    // Claimed only 0.3 s after the first, so a second claim has to work while the first coin is
    // still showing.
    Claim("DailyMissionScreen", 2);
    EXPECT_EQ(Stored("dailyPrizeCount"), 0) << "two of three move nothing";
    EXPECT_TRUE(Shown(M().dailyMissionSlots[0].Completed));
    EXPECT_FALSE(Shown(M().dailyMissionSlots[0].ClaimButton));
    // A failed press is the wanted result: after the claim the button has given way to the
    // Completed mark.
    EXPECT_FALSE(Press("Canvas/DailyMissionScreen/Card/Slot0/Claim")) << "a claimed task pays once";
    Claim("DailyMissionScreen", 1);
    EXPECT_EQ(Stored("dailyPrizeCount"), 1);
    EXPECT_EQ(Text(M().DailyPrizeText), "1/7");
    EXPECT_EQ(Stored("Coins"), coins + cash);
    // Slot 1 of the first group holds the task with id 2, hence the key.
    EXPECT_EQ(Stored("dm_2_Completed"), 1);
    RealSeconds(1.0);
    EXPECT_FALSE(Shown(M().dailyCoin)) << "gone after its flight";
    EXPECT_FALSE(Shown(Hud().menus.GiftScreen));
    ASSERT_TRUE(Press("Canvas/DailyMissionScreen/Card/Close")) << lastPress;
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
}

TEST_F(Missions, TheSeventhDailyGroupHandsOutTheFirstGiftKnife) {
    // Six groups are already on the meter, so claiming one more whole group fills it to seven.
    Preset("dailyPrizeCount", 6);
    Preset("dailyMissionID", 2);  // gold bands, bands, choose a knife (dm_9)
    Boot("isDailyMission");
    ReachDaily(2);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    for (int i = 0; i < 3; ++i) Claim("DailyMissionScreen", i);
    // The store and the screen part ways here on purpose: the meter is reset in the store with the
    // last claim, while the text stays at 7/7 until the gift has come.
    EXPECT_EQ(Stored("dailyPrizeCount"), 0);
    EXPECT_EQ(Text(M().DailyPrizeText), "7/7") << "full until the gift comes";
    // The two waits close in on the one-second delay: nothing yet at 0.9 s, the gift there at 1.1
    // s.
    RealSeconds(0.9);
    EXPECT_FALSE(Shown(Hud().menus.GiftScreen));
    RealSeconds(0.2);
    ASSERT_TRUE(Shown(Hud().menus.GiftScreen)) << "a second after the claim, the time scale held at 0";
    // No gift has been collected yet, so the stored gift count is 0 and the first knife in the
    // list is the one due.
    const twang::KnifeSlot& gift = *twang::ShopManager::instance->GiftKnives[0];
    EXPECT_EQ(Text(M().giftName), gift.knifeName);
    EXPECT_FALSE(Press("Canvas/GiftScreen/Collect")) << "the collect control comes a second later";
    // Brings the total to about 2.1 s after the last claim, past the second delay that holds back
    // the collect control.
    RealSeconds(1.0);
    EXPECT_EQ(Text(M().DailyPrizeText), "0/7");
    ASSERT_TRUE(Press("Canvas/GiftScreen/Collect")) << lastPress;
    EXPECT_FALSE(Shown(Hud().menus.GiftScreen));
    EXPECT_EQ(Stored("giftCount"), 1);
    // Three separate traces of the same knife: its own flag marks it as owned, CurrentKnife as
    // chosen, and the InputManager check below shows that the running level has already switched
    // to it.
    EXPECT_EQ(Stored(("Knife" + std::to_string(gift.id)).c_str()), 1);
    EXPECT_EQ(Stored("CurrentKnife"), gift.id);
    EXPECT_EQ(twang::InputManager::instance->knifeID, gift.id) << "in the hand at once";
    // ReachDaily had left this task on its target and it was claimed since; collecting the gift
    // still raises the count, to 2.
    EXPECT_EQ(Stored("dm_9_currentCount"), 2) << "a knife put to use counts";
}

TEST_F(Missions, TheThirdNormalClaimMovesToTheNextGroupAfterTheGift) {
    Boot("isMission");
    ReachNormal(0);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    EXPECT_TRUE(View().ScreenShown("MissionScreen"));
    Claim("MissionScreen", 1);
    // Unlike the daily meter, which waits for a complete group, this one moves with a single claim
    // and is full at three.
    EXPECT_EQ(Text(M().NormalPrizeText), "1/3") << "every normal claim counts";
    Claim("MissionScreen", 0);
    Claim("MissionScreen", 2);
    // The stored group moves on with the third claim while the slots still show the old one. Code
    // that reads the stored id in this interval gets group 1, not the group on screen.
    EXPECT_EQ(Stored("normalMissionID"), 1);
    EXPECT_EQ(Stored("normalPrizeCount"), 0);
    EXPECT_EQ(Text(M().normalMissionSlot[0].missionsText), "Cut 15 bands")
        << "the finished group stays on screen until the gift";
    // Long enough for both delays in a row: a second until the gift screen and another until its
    // collect control.
    RealSeconds(2.05);
    EXPECT_EQ(Text(M().NormalPrizeText), "0/3");
    EXPECT_EQ(Text(M().normalMissionSlot[0].missionsText), "Cut 40 bands");
    EXPECT_FALSE(Shown(M().normalMissionSlot[0].ClaimButton));
    ASSERT_TRUE(Press("Canvas/GiftScreen/Collect")) << lastPress;
    EXPECT_EQ(Stored("Knife9"), 1);
}

TEST_F(Missions, AGiftStillOwedWhenTheNextLevelLoadsComesInIt) {
    Boot("isMission");
    ReachNormal(0);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    for (int i = 0; i < 3; ++i) Claim("MissionScreen", i);
    // Half a second is inside the one-second delay, so the gift is owed but has not been shown
    // when the scene is reloaded.
    RealSeconds(0.5);
    Reload();  // before the gift screen came up
    EXPECT_FALSE(Shown(Hud().menus.GiftScreen));
    RealSeconds(2.05);
    ASSERT_TRUE(Shown(Hud().menus.GiftScreen)) << "the new scene shows the gift";
    ASSERT_TRUE(Press("Canvas/GiftScreen/Collect")) << lastPress;
    EXPECT_EQ(Stored("giftCount"), 1);
    EXPECT_EQ(Stored("Knife9"), 1);
    // A second reload after the collect shows that the debt itself is gone, and not just the
    // screen that was closed.
    Reload();
    RealSeconds(2.05);
    EXPECT_FALSE(Shown(Hud().menus.GiftScreen)) << "collected once, shown once";
}

TEST_F(Missions, TheLastGiftEndsTheMissions) {
    int gifts = 0;
    {
        Boot("isMission");
        // The first boot serves to read how many gift knives the shop has, so the test does not
        // carry a number that would go stale when the list grows. Three normal claims make a gift
        // and also a group, so there must be at least as many groups as gifts.
        gifts = static_cast<int>(twang::ShopManager::instance->GiftKnives.size());
        ASSERT_GE(M().NormalGroups(), gifts) << "every gift knife is reachable through the normal groups";
        TearDown();
    }
    // Sets the game one claim before the end: all gifts but the last are collected, and the meter
    // stands at 2 of 3. That is why claiming slot 0 alone brings the last gift. The mission switch
    // and the won levels come from the presets that Boot left in place.
    Preset("giftCount", gifts - 1);
    Preset("normalMissionID", gifts - 1);
    Preset("normalPrizeCount", 2);
    Start();
    ReachPlay();
    Frames(2);
    ReachNormal(gifts - 1);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    Claim("MissionScreen", 0);
    RealSeconds(2.05);
    ASSERT_TRUE(Press("Canvas/GiftScreen/Collect")) << lastPress;
    const twang::KnifeSlot& last = *twang::ShopManager::instance->GiftKnives.back();
    EXPECT_EQ(Stored("CurrentKnife"), last.id);
    // Collecting the last gift switches off both sets, the daily one included, although this test
    // played the normal set.
    EXPECT_EQ(Stored("isMission"), 0);
    EXPECT_EQ(Stored("isDailyMission"), 0);
    // The list still holds isMission = 1 from Boot; it is emptied so that what the game stored
    // itself decides what the next scene shows.
    presets.clear();
    Reload();
    EXPECT_FALSE(Shown(Hud().hud.missionButton)) << "no mission button from the next scene on";
}

// ---- The daily period --------------------------------------------------------------------------------

TEST_F(Missions, TheCountdownRunsInRealTimeAndTheGroupTurnsOverEveryThirtySeconds) {
    Boot("isDailyMission");
    TimeManager* tm = TimeManager::Instance;
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(Stored("TimeSet"), 1);
    // Either value is right: booting takes some frames, and the text shows whole seconds, so the
    // first one may or may not have run out.
    EXPECT_TRUE(tm->timeformat == "00:00:29" || tm->timeformat == "00:00:30") << tm->timeformat;
    auto start = eng::WallClock::ParseLocal(StoredText("StartTime"));
    auto end = eng::WallClock::ParseLocal(StoredText("EndTime"));
    ASSERT_TRUE(start && end);
    EXPECT_EQ(*end - *start, std::chrono::seconds(30));

    // The screen is opened to bring the time scale to 0; the countdown must go on regardless.
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    ASSERT_EQ(eng::Time::timeScale, 0.0f);
    RealSeconds(10);
    EXPECT_TRUE(tm->timeformat == "00:00:19" || tm->timeformat == "00:00:20") << tm->timeformat;
    EXPECT_EQ(Text(eng::World::Current()->Find("Canvas/DailyMissionScreen/Card/Timer/Time")->GetComponent<eng::Text>()),
              tm->timeformat);
    EXPECT_EQ(Stored("dailyMissionID"), 0);
    // Together with the ten seconds before, 30.1 s have passed, just beyond the end of the period
    // and far from the end of the next, so the group can have moved by one step only.
    RealSeconds(20.1);
    EXPECT_EQ(Stored("dailyMissionID"), 1);
    EXPECT_EQ(Text(M().dailyMissionSlots[0].missionsText), "Solve a sum") << "the next group is on screen";
    auto next = eng::WallClock::ParseLocal(StoredText("StartTime"));
    // The new start is compared with the old end, so turning over costs no time and the periods
    // follow on from one another.
    ASSERT_TRUE(next);
    EXPECT_LT(std::chrono::abs(*next - *end), std::chrono::milliseconds(50))
        << "the next period starts as this one ends";
}

TEST_F(Missions, AfterTenMinutesAwayTheGroupMovesOnOnce) {
    Boot("isDailyMission");
    Set("dm_1_currentCount", 4);
    std::string firstEnd = StoredText("EndTime");
    // Closed and reopened ten minutes later.
    Start();
    // Ten minutes hold twenty periods of 30 s, yet the group may move by one. The clock is moved
    // after Start() and before ReachPlay(), so the time away has already passed when the menu
    // comes up.
    eng::WallClock::Shift(600);
    ReachPlay();
    Frames(2);
    EXPECT_EQ(Stored("dailyMissionID"), 1) << "one reset, not one per period missed";
    EXPECT_EQ(Stored("dm_1_currentCount"), 4) << "progress is wiped only when the groups wrap";
    auto start = eng::WallClock::ParseLocal(StoredText("StartTime"));
    ASSERT_TRUE(start);
    // After a long absence the new period counts from now, not from the old end as it does when
    // the countdown runs out in play. Counting from the old end would give a period that is itself
    // long over.
    EXPECT_LT(std::chrono::abs(*start - eng::WallClock::Now()), std::chrono::seconds(5));

    // In the background for ten minutes: the same once more on coming back.
    engine->SetApplicationPause(true);
    Frames(1);
    // The clock jumps while the game is paused, and the one frame after coming back is enough for
    // the change: the group goes from 1 to 2.
    eng::WallClock::Shift(600);
    engine->SetApplicationPause(false);
    Frames(1);
    EXPECT_EQ(Stored("dailyMissionID"), 2);
}

TEST_F(Missions, APeriodThatStartsAfterTheClocksNowStartsAgainAndCountsDown) {
    Boot("isDailyMission");
    Set("dm_1_currentCount", 4);
    // The clock went back ten minutes while the game was closed.
    Start();
    // The stored start now lies about ten minutes ahead of the clock. Left alone, the countdown
    // would show more than ten minutes instead of 30 s at most.
    eng::WallClock::Shift(-600);
    ReachPlay();
    Frames(2);
    // Fetched after the second Start(), so that it is the manager of the game now running and not
    // the one from the first boot.
    TimeManager* tm = TimeManager::Instance;
    auto start = eng::WallClock::ParseLocal(StoredText("StartTime"));
    ASSERT_TRUE(start);
    EXPECT_LT(std::chrono::abs(*start - eng::WallClock::Now()), std::chrono::seconds(5)) << "restarted now";
    EXPECT_EQ(Stored("dailyMissionID"), 0) << "not a period that ended";
    EXPECT_EQ(Stored("dm_1_currentCount"), 4);
    RealSeconds(10);
    EXPECT_TRUE(tm->timeformat == "00:00:19" || tm->timeformat == "00:00:20") << tm->timeformat;
    // With the ten seconds above this makes 30.5 s, just past the restarted period, and the group
    // turns over in the usual way.
    RealSeconds(20.5);
    EXPECT_EQ(Stored("dailyMissionID"), 1) << "the countdown runs to its end";
}

TEST_F(Missions, TheFifthGroupWrapsToTheFirstAndWipesDailyProgress) {
    // Group 4 is the last of the five. The progress belongs to a task of group 0, which shows that
    // the wipe reaches beyond the group being left.
    Preset("dailyMissionID", 4);
    Preset("dm_1_currentCount", 7);
    Preset("dm_1_Completed", 1);
    Boot("isDailyMission");
    // Called directly, so the test does not have to wait out a period.
    M().ResetDailyMissions();
    EXPECT_EQ(Stored("dailyMissionID"), 0);
    EXPECT_EQ(Stored("dm_1_currentCount"), 0);
    EXPECT_EQ(Stored("dm_1_Completed"), 0);
}

struct DamagedCase {
    const char* name;
    // What the store holds before the boot. A value may be a number or a text, since the period's
    // ends are kept as text.
    std::vector<std::pair<std::string, std::variant<int, std::string>>> stored;
    // The numbers the same store must hold once the game has read it and put it right.
    std::vector<std::pair<std::string, int>> after;
};

class DamagedStore : public Missions, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStore, IsReadBackIntoRange) {
    // Appended to the preset list directly, because the value is already a variant and its type is
    // known only per case.
    for (auto& [k, v] : GetParam().stored) presets.emplace_back(k, v);
    Boot("isDailyMission");
    for (auto& [k, v] : GetParam().after) EXPECT_EQ(Stored(k.c_str()), v) << k;
    // Holds for the damaged groups and meters too: whatever was stored, a readable period must be
    // running after the boot.
    EXPECT_TRUE(eng::WallClock::ParseLocal(StoredText("StartTime"))) << "a period that reads back";
    // An empty text would mean that the group id did not lead to a real task.
    EXPECT_NE(Text(M().dailyMissionSlots[0].missionsText), "");
}

// The repairs differ by kind. A period that cannot be read is treated as one that has ended, so
// the group moves from 0 to 1. A group id outside the list, 9 or -3, goes back to 0, and so does a
// meter below zero.
INSTANTIATE_TEST_SUITE_P(
    Missions, DamagedStore,
    ::testing::Values(DamagedCase{"PeriodThatDoesNotParse",
                                  {{"TimeSet", 1}, {"StartTime", "yesterday"}, {"EndTime", "12/23/2026"}},
                                  {{"dailyMissionID", 1}, {"TimeSet", 1}}},
                      DamagedCase{"GroupPastTheList", {{"dailyMissionID", 9}}, {{"dailyMissionID", 0}}},
                      DamagedCase{"NegativeGroupAndMeter",
                                  {{"dailyMissionID", -3}, {"dailyPrizeCount", -1}},
                                  {{"dailyMissionID", 0}, {"dailyPrizeCount", 0}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Missions, ANegativeStoredCountReadsAsNoProgress) {
    Preset("m_1_currentCount", -40);
    Boot("isMission");
    EXPECT_EQ(Text(M().normalMissionSlot[0].Progress), "0/15");
    M().UpdateMissionCount(MissionType::Rubberband, MissionType::Rubberband);
    // The event counts from zero: the result is 1, not -39, so the negative value is gone from the
    // store as well as from the screen.
    EXPECT_EQ(Stored("m_1_currentCount"), 1);
}

TEST_F(Missions, WithBothSetsOnTheButtonOpensTheSetWhosePrizeWaits) {
    // A normal task reached and the daily ones not: the daily screen alone would leave the badge
    // up for good, and the prize out of reach.
    Preset("isMission", 1);
    Preset("isDailyMission", 1);
    Preset("VlevelCount", 5);
    // 15 is exactly the target of the first normal task, so it can be claimed from the start,
    // while no daily task has any preset progress.
    Preset("m_1_currentCount", 15);
    Start();
    ReachPlay();
    ASSERT_TRUE(M().NormalClaimWaiting());
    ASSERT_FALSE(M().DailyClaimWaiting());
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    EXPECT_TRUE(engine->world().Find("Canvas/MissionScreen")) << "the normal set opens";
    // Find serves as the test for an open screen here: it comes back empty for the daily screen
    // now and finds it after the last press below.
    EXPECT_FALSE(engine->world().Find("Canvas/DailyMissionScreen"));
    ASSERT_TRUE(Press("Canvas/MissionScreen/Card/Slot0/Claim")) << lastPress;
    // Covers both sets. With the one waiting prize claimed, the same button must fall back to the
    // daily screen.
    EXPECT_FALSE(M().ClaimWaiting());
    ASSERT_TRUE(Press("Canvas/MissionScreen/Card/Close")) << lastPress;
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Missions")) << lastPress;
    EXPECT_TRUE(engine->world().Find("Canvas/DailyMissionScreen")) << "nothing waits: the daily set, as before";
}

}  // namespace game_test
