// Whole-game tests of the chest level: the real play scene and the real pinata templates on a
// headless engine; the finger taps through the engine's input queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/cutting/BandManger.h"
#include "game/minigames/PinataManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/UIController.h"

namespace {

using twang::GameManager;
using twang::GameType;
using twang::PinataManager;

// Plays chest levels from boot to the break and checks coins, cracks, stored counters, missions
// and the level that follows. PlayChest stores the progress that leads to a chest level, boots the
// game and waits for the managers; it has to run before Pinata, Body or TapPinata, which all go
// through PinataManager's static pointer. TapPinata finds the hanging body on the screen and taps
// there, after which the tests read the manager, the wallet and the screen. EveryChest and
// Multiply run one scenario over a set of parameters on the same fixture.
class PinataTest : public game_test::GameTest {
protected:
    // Boots into a chest level (the first record unless another is preset).
    void PlayChest(int record = 0) {
        // Progress goes in before Start, so that the boot already finds it. Several tests check
        // these same keys after the win, so a new start value here changes what they must expect.
        Preset("EnableChest", 1);
        Preset("VchestLevelCount", record);
        Preset("VTotalLevel", 1);
        Preset("VtotalMiniCount", 1);
        Preset("levelOrder", 2);
        Preset("VlevelCount", 2);
        Start();
        eng::InstallParticles(*engine);
        ReachPlay();
        // Waits for both managers, because Pinata() dereferences the pointer without a check.
        // ASSERT macros return from the function they stand in, so this helper has to stay void.
        ASSERT_TRUE(RunUntil([] { return PinataManager::instance && twang::BandManger::instance; }));
        Frames(2);
        ASSERT_EQ(GameManager::CurrentGameType(), GameType::Pinata);
    }

    PinataManager& Pinata() const { return *PinataManager::instance; }
    eng::SceneObject* Body() const {
        // Walks the pieces until one has a Pinata above it. Entries of destroyed pieces read null
        // and are skipped, so the body is found while one attached piece is left.
        for (eng::SceneObject* p : Pinata().crackedObjects)
            if (auto* b = p ? p->GetComponentInParent<twang::Pinata>() : nullptr) return b->gameObject;
        return nullptr;
    }

    // A tap on the middle of the pinata as it hangs now, seen from the front.
    void TapPinata() {
        // The place is worked out anew for each tap, since earlier taps push the body about.
        // Body() must not be null here.
        eng::Vec3 s = eng::Camera::main->WorldToScreenPoint(Body()->transform.position());
        TapAt({s.x, s.y});
    }

    // Returns the material's address, so two looks are equal only if they are the same material
    // object. Null means there is no crack renderer.
    const eng::Material* CrackLook() const {
        return Pinata().crackRenders.empty() ? nullptr : Pinata().crackRenders[0]->sharedMaterial.get();
    }
    // A missing object or text gives an empty string, so a comparison with a "+" label fails
    // instead of crashing.
    std::string Label(eng::SceneObject* o) const {
        auto* t = o ? o->GetComponentInChildren<eng::Text>(true) : nullptr;
        return t ? t->text : std::string();
    }
    // Null counts as not shown, so a false result alone does not prove that the object exists. The
    // tutorial hint is therefore checked as shown before the tests expect it to be gone.
    bool Shown(eng::SceneObject* o) const { return o && o->activeInHierarchy(); }
    twang::UIController& Hud() { return *twang::UIController::instance; }
    // Whether a coin shower in play holds exactly `n` coins.
    bool CoinShowerOf(int n) const {
        // Looks for an exact count. The showers of small taps hold at most 11 coins and the burst
        // at least 50, so an old small shower cannot pass for the burst.
        for (auto* ps : engine->world().FindObjectsOfType<eng::ParticleSystem>())
            if (ps->gameObject->name == "PinataCoins" && ps->particleCount() == n) return true;
        return false;
    }
};

// Every chest record: each has its own figure, cracks and swing, and each must play the same way.
class EveryChest : public PinataTest, public ::testing::WithParamInterface<int> {};

// Six taps crack the pinata and pay 4 to 11 coins each, and the seventh breaks it for 50 to 59.
// The total thus lies between 74 and 125 and reaches the wallet in one payment.
TEST_P(EveryChest, SevenTapsBreakThePinataAndWinTheChestLevel) {
    const int record = GetParam();
    PlayChest(record);
    ASSERT_LT(record, static_cast<int>(Levels().PinataLevel.size()));
    EXPECT_EQ(Game().currentGamePlayState, GameManager::GamePlayState::Game) << "a chest level starts by itself";
    ASSERT_NE(Body(), nullptr);
    // Taps 1, 3 and 5 use crack stages 0, 1 and 2, so fewer than three would put the index below
    // out of range.
    ASSERT_GE(Pinata().cracks.size(), 3u);
    EXPECT_TRUE(Shown(Pinata().Tutorial));
    // Wallet and position are taken before the first tap; they are the base for the payment and
    // for the check that the body stays near its place.
    int wallet = Stored("Coins");
    eng::Vec3 hungAt = Body()->transform.position();

    // The crack overlay moves on at taps 1, 3 and 5; the wallet waits for the break.
    const eng::Material* before = CrackLook();
    const int changesAt[] = {1, 0, 1, 0, 1, 0};
    for (int tap = 1; tap <= 6; ++tap) {
        // The pay per tap is random within a range, so it is measured as the difference in the
        // running total and then compared with the shower.
        int coins = Pinata().totalcoins;
        TapPinata();
        SCOPED_TRACE("tap " + std::to_string(tap));
        EXPECT_EQ(Pinata().taps, tap);
        int paid = Pinata().totalcoins - coins;
        EXPECT_GE(paid, 4);
        EXPECT_LE(paid, 11);
        if (tap == 1) {
            EXPECT_TRUE(CoinShowerOf(paid)) << "as many coins fly as are paid";
        }
        const eng::Material* now = CrackLook();
        // Checks both ways: the look must change on odd taps and must stay the same on even ones.
        EXPECT_EQ(now != before, changesAt[tap - 1] == 1);
        if (changesAt[tap - 1]) {
            // Integer division gives the stage: tap 1 gives 0, tap 3 gives 1 and tap 5 gives 2.
            EXPECT_EQ(now, Pinata().cracks[static_cast<size_t>(tap / 2)].get());
        }
        before = now;
        EXPECT_FALSE(Shown(Pinata().Tutorial)) << "the hint goes at the first tap";
        EXPECT_EQ(Stored("Coins"), wallet);
        EXPECT_EQ(Game().currentGamePlayState, GameManager::GamePlayState::Game) << "six taps do not win";
    }

    // Pushed about, the pinata still hangs near its place.
    Seconds(1.0);
    eng::Vec3 at = Body()->transform.position();
    EXPECT_NEAR(at.x, hungAt.x, 0.3f);
    EXPECT_NEAR(at.y, hungAt.y, 0.3f);
    EXPECT_NEAR(at.z, hungAt.z, 0.3f);

    int small = Pinata().totalcoins;
    // Heights are noted before the breaking tap, in the order of crackedObjects, so that each
    // piece is later compared with its own start.
    std::vector<float> hung;
    for (eng::SceneObject* p : Pinata().crackedObjects) hung.push_back(p->transform.position().y);
    TapPinata();
    EXPECT_FALSE(Pinata().crack);
    int burst = Pinata().totalcoins - small;
    EXPECT_GE(burst, 50);
    EXPECT_LE(burst, 59);
    EXPECT_TRUE(CoinShowerOf(burst));
    EXPECT_EQ(Game().currentGamePlayState, GameManager::GamePlayState::Win);
    // The label shows the sum of all seven payments, not the burst alone: 40 from the taps and 55
    // from the burst would read "+95".
    EXPECT_EQ(Label(Pinata().burstText), "+" + std::to_string(Pinata().totalcoins));
    EXPECT_TRUE(Shown(Pinata().burstText));
    // The whole pay goes to the wallet at once on the break.
    EXPECT_EQ(Stored("Coins"), wallet + Pinata().totalcoins);

    // The chest counts as a won level but not as a numbered one.
    EXPECT_EQ(Stored("VlevelCount"), 3);
    EXPECT_EQ(Stored("levelOrder"), 2);
    // The chest record moves on by one and wraps at the end of the list: with nine records,
    // winning record 8 stores 0.
    EXPECT_EQ(Stored("VchestLevelCount"), (record + 1) % static_cast<int>(Levels().PinataLevel.size()));
    EXPECT_EQ(Stored("EnableChest"), 0);

    // The pieces come apart and fall.
    for (eng::SceneObject* p : Pinata().crackedObjects) {
        // A kinematic body is not moved by gravity, so each piece must have the flag cleared
        // before it can fall.
        auto* rb = p->GetComponent<eng::Rigidbody>();
        ASSERT_NE(rb, nullptr) << p->name;
        EXPECT_FALSE(rb->isKinematic);
    }
    Seconds(1.0);
    for (size_t i = 0; i < hung.size(); ++i)
        EXPECT_LT(Pinata().crackedObjects[i]->transform.position().y, hung[i] - 1) << Pinata().crackedObjects[i]->name;

    // Further taps change nothing.
    int total = Pinata().totalcoins;
    TapPinata();
    // The tap count stays at 6 even after the break: the seventh tap clears the crack flag instead
    // of counting up.
    EXPECT_EQ(Pinata().totalcoins, total);
    EXPECT_EQ(Pinata().taps, 6);
}

// The end of Range is exclusive, so the records are 0 to 8 and the names run from Piniata1 to
// Piniata9.
INSTANTIATE_TEST_SUITE_P(Records, EveryChest, ::testing::Range(0, 9),
                         [](const auto& i) { return "Piniata" + std::to_string(i.param + 1); });

TEST_F(PinataTest, APieceDestroyedBeforeTheBreakReadsNullAndTheOthersStillFall) {
    PlayChest();
    // Held by reference, so that the later checks see the manager's own list and not a copy made
    // before the piece was destroyed.
    auto& pieces = Pinata().crackedObjects;
    ASSERT_GE(pieces.size(), 2u);
    engine->world().Destroy(pieces.back().get());
    Frames(1);
    EXPECT_EQ(pieces.back().get(), nullptr) << "the list must not keep a pointer to a piece that is gone";
    for (int tap = 0; tap < 7; ++tap) TapPinata();
    EXPECT_EQ(Game().currentGamePlayState, GameManager::GamePlayState::Win);
    // Stops one short of the end, because the last entry is the destroyed piece. Writing i + 1 on
    // the left avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        eng::SceneObject* piece = pieces[i].get();
        ASSERT_NE(piece, nullptr);
        auto* rb = piece->GetComponent<eng::Rigidbody>();
        ASSERT_NE(rb, nullptr) << piece->name;
        EXPECT_FALSE(rb->isKinematic) << piece->name << " falls at the break";
    }
}

TEST_F(PinataTest, TheBurstCountsTheBreakAPinataTask) {
    Preset("isMission", 1);
    Preset("normalMissionID", 1);  // Cut 40 bands, Cut 6 blue bands, Break a pinata (m_6)
    PlayChest();
    for (int tap = 0; tap < 6; ++tap) TapPinata();
    // Checked after six taps and again after the seventh, so a count made per tap would show up
    // here.
    EXPECT_EQ(Stored("m_6_currentCount"), 0) << "a crack is not a break";
    TapPinata();
    EXPECT_EQ(Stored("m_6_currentCount"), 1);
    EXPECT_EQ(Stored("m_4_currentCount"), 0) << "taps cut no bands";
    EXPECT_TRUE(twang::MissionManager::instance->missionCompleted) << "one break reaches the task";
}

TEST_F(PinataTest, MissesChangeNothing) {
    PlayChest(1);
    TapAt({3, 3});  // the sky in the corner
    EXPECT_EQ(Pinata().taps, 0);
    EXPECT_EQ(Pinata().totalcoins, 0);
    EXPECT_TRUE(Shown(Pinata().Tutorial));
}

// The quit question (the back key) lies over the pinata: a tap on it is the question's, and the
// pinata takes taps again once it is answered "no".
TEST_F(PinataTest, ATapOnTheQuitQuestionDoesNotHitThePinataBehindIt) {
    PlayChest(1);
    eng::Input::PushBack();
    Frames(1);
    ASSERT_TRUE(Shown(Hud().menus.quitScreen));
    // The tap lands on the same spot in both halves of the test; only the open question makes the
    // difference between 0 and 1 taps.
    TapPinata();
    EXPECT_EQ(Pinata().taps, 0);
    ASSERT_TRUE(Press("Canvas/quitScreen/Card/No")) << lastPress;
    ASSERT_FALSE(Shown(Hud().menus.quitScreen));
    TapPinata();
    EXPECT_EQ(Pinata().taps, 1);
}

TEST_F(PinataTest, AfterTheChestTheNextLevelIsAnOrdinaryOne) {
    PlayChest(1);
    for (int i = 0; i < 7; ++i) TapPinata();
    ASSERT_EQ(Game().currentGamePlayState, GameManager::GamePlayState::Win);
    // The second chest won clears the count of ordinary wins: no mini-game is due.
    EXPECT_EQ(Stored("VchestLevelCount"), 2);
    // PlayChest stored 1 here, so the 0 shows a reset and not a value that was never set.
    EXPECT_EQ(Stored("VTotalLevel"), 0);
    ASSERT_TRUE(RunUntil([this] { return Shown(Hud().levelEnd.chestScreen); }, 600));
    // The old pointer is only compared, never followed: a different instance shows that a new play
    // scene has replaced this one.
    GameManager* before = GameManager::Instance;
    Hud().NextLevel();
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance != before && InPlay(); }, 1200));
    // rfind with start 0 can match only at the beginning, so this tests for the prefix "Levels/".
    EXPECT_EQ(Levels().loadedTemplate().rfind("Levels/", 0), 0u) << Levels().loadedTemplate();
    EXPECT_EQ(GameManager::CurrentGameType(), GameType::Normal);
}

// One row of the multiplier test. The final label is totalcoins + added: 100 + 200 = 300 in the
// standard row and 100 + 150 = 250 in the playable one, where it equals multiplied.
struct MultiplyCase {
    const char* name;
    int playable;
    int totalcoins, multiplied;
    int added;   // coins the multiplication adds to the wallet
    int frames;  // of the count-up
    size_t hiddenFirst, keptFirst;
};

class Multiply : public PinataTest, public ::testing::WithParamInterface<MultiplyCase> {};

TEST_P(Multiply, AddsTheExtraCoinsCountsUpAndMovesOn) {
    const MultiplyCase& c = GetParam();
    Preset("isplayableRV", c.playable);
    PlayChest();
    for (int i = 0; i < 7; ++i) TapPinata();
    ASSERT_FALSE(Pinata().crack);
    auto* ui = twang::UIController::instance;
    ASSERT_TRUE(RunUntil([&] { return Shown(ui->levelEnd.chestScreen); }, 600));
    // The offers' reward and no-thanks buttons, where the screen layout has none yet.
    for (auto* list : {&ui->offers.AdButton, &ui->offers.NoThanks})
        while (list->size() < 6)
            list->push_back(
                engine->world().Create("Offer" + std::to_string(list->size()), &ui->levelEnd.chestScreen->transform));
    // All reward buttons are shown first, so a button found hidden afterwards was hidden by the
    // sequence.
    for (auto* b : ui->offers.AdButton) twang::Show(b, true);
    // The random pay is replaced by round numbers. The wallet is read after the break has paid, so
    // the checks below measure only the extra coins.
    Pinata().totalcoins = c.totalcoins;
    Pinata().multipliedCoins = c.multiplied;
    int wallet = Stored("Coins");
    int target = c.totalcoins + c.added;

    Pinata().StartSequence(Pinata().MultiplyCoins());
    EXPECT_FALSE(Shown(ui->offers.AdButton[c.hiddenFirst]));
    EXPECT_TRUE(Shown(ui->offers.AdButton[c.keptFirst]));
    // No frame has run since StartSequence, so the extra coins must be paid in the sequence's
    // first step, before the count-up shows them.
    EXPECT_EQ(Stored("Coins"), wallet + c.added);
    int frames = 0;
    // The limit of 100 ends the loop if the label never reaches the target; the frame check below
    // then fails instead of the test hanging.
    while (Label(Pinata().burstText) != "+" + std::to_string(target) && frames < 100) {
        engine->Frame();
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    GameManager* before = GameManager::Instance;
    double start = eng::Time::time;
    ASSERT_TRUE(RunUntil([&] { return GameManager::Instance != before; }, 900));
    EXPECT_GE(eng::Time::time - start, 1.8);
}

INSTANTIATE_TEST_SUITE_P(Variants, Multiply,
                         ::testing::Values(MultiplyCase{"StandardTriples", 0, 100, 0, 200, 15, 5, 1},
                                           MultiplyCase{"PlayableTakesTheArrow", 1, 100, 250, 150, 13, 1, 5}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(PinataTest, TooFewCrackStagesStopTheLoadNamingTheField) {
    PlayChest();
    eng::Template t;
    t.path = "Test/Pinata";
    t.file = "Test/Pinata.json";
    t.root = game_test::ReadJson(game_test::RealAssets() / "Piniata/Piniata1.json");
    eng::Json* manager = nullptr;
    // Keeps a pointer into the template's own JSON, so that erasing the third crack changes what
    // is instantiated below.
    for (auto& c : t.root["components"])
        if (c["type"] == "PinataManager") manager = &c;
    ASSERT_NE(manager, nullptr);
    (*manager)["cracks"].erase(2);
    std::string error;
    // A failed load returns null and fills in the error, which must name both the file and the
    // field.
    EXPECT_EQ(eng::TryInstantiate(t, nullptr, nullptr, nullptr, error), nullptr);
    EXPECT_NE(error.find("Test/Pinata.json"), std::string::npos) << error;
    EXPECT_NE(error.find("cracks"), std::string::npos) << error;
}

TEST_F(PinataTest, ABounceOfSpeedTwoLastsAQuarterSecond) {
    PlayChest();
    twang::PinataJoint* joint = Body()->GetComponent<twang::Pinata>()->joint;
    ASSERT_NE(joint, nullptr);
    // The bounce ends once its timer has passed 0.5; at speed 2 that takes 0.5 / 2 = 0.25 seconds.
    joint->bounceSpeed = 2;
    joint->StartBounce();
    double start = eng::Time::time;
    ASSERT_TRUE(RunUntil([&] { return !joint->isBouncing; }, 200));
    double took = eng::Time::time - start;
    EXPECT_GE(took, 0.25 - 1e-6);
    // The end is seen only on a frame, so up to 1.5 / 90, about 0.017 seconds, is allowed on top.
    EXPECT_LE(took, 0.25 + 1.5 / 90);
    EXPECT_GT(joint->bounceTimer, 0.5f);
}

}  // namespace
