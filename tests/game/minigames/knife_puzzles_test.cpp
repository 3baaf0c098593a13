// The knife puzzles on the real game: nested balloons, align, jigsaw and hair cutting, each
// played through the real knife; and templates that break a rule of their kind, which must stop
// their load and let the game move on.
#include <gtest/gtest.h>

#include <functional>

#include "KnifePuzzleFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/cutting/Band.h"
#include "game/flow/LevelManager.h"
#include "game/minigames/AlignManager.h"
#include "game/minigames/BalloonManager.h"
#include "game/minigames/CutTheRopeManager.h"
#include "game/minigames/HairCutting.h"
#include "game/minigames/JigSawManager.h"
#include "game/ui/UIController.h"

using namespace puzzle_test;
using twang::AlignManager;
using twang::BalloonManager;
using twang::JigSawManager;

namespace {

// Builds small puzzle templates as JSON, plays them with real knife strokes and checks the state,
// the HUD lines and the reports. Each kind has a builder that returns a whole template; PlayPuzzle
// installs it as the first mini-game and gets it running, and CutAt or a custom stroke then cuts
// its bands. Expectations also read the manager singleton of the kind, which is valid once the
// level has loaded. Some builders take counts or flags that let them produce a template breaking a
// rule, and the last tests use these to check that such a load stops and the game moves on.
bool Animating(eng::SceneObject* o) {
    auto* a = o ? o->GetComponent<eng::Animator>() : nullptr;
    return a && a->enabled();
}

// Counting one kind of report at a time lets a test tell a repeated win from a win followed by a
// loss.
int Count(const std::vector<twang::AnalyticsReport>& all, twang::AnalyticsReport::Kind kind) {
    int n = 0;
    for (const auto& r : all) n += r.kind == kind ? 1 : 0;
    return n;
}

// ---- Nested balloons ---------------------------------------------------------------------------

// Three layers in depth at the same spot: a stroke there meets the outermost still taking the knife.
eng::Json Balloons(int layers, int bursts) {
    eng::Json children = eng::Json::array(), paths = eng::Json::array(), fx = eng::Json::array();
    for (int i = 0; i < layers; ++i) {
        std::string name = "Layer" + std::to_string(i);
        children.push_back(cutting_test::Box(name, {1.1f - 0.2f * static_cast<float>(i), kRowY, 0}, {0.1f, 1, 1},
                                             "Balloon", "BandPink"));
        paths.push_back("Puzzle/" + name);
    }
    for (int i = 0; i < bursts; ++i) fx.push_back("MiniGames/fx/LayerPop");
    eng::Json m = {{"type", "BalloonManager"},
                   {"miniGameText", "POP ONE LAYER AT A TIME"},
                   {"miniGameSolutionText", "ALL POPPED!"},
                   {"baloon", paths},
                   {"layerParticle", fx}};
    return Puzzle("BalloonCut", m, children);
}

class BalloonLayers : public KnifePuzzleTest {
protected:
    // Runs from -1.5 to 1.5 at the height of the row, well past both edges of a balloon one unit
    // wide. All layers lie on this path, so which one is cut depends only on which takes the
    // knife.
    void CutBalloon() { Stroke({{kRowY + 3, -1.5f}, {kRowY, -1.5f}, {kRowY, 1.5f}, {kRowY + 3, 1.5f}}); }
};

TEST_F(BalloonLayers, EachLayerWaitsASecondAndTheLastOneWinsWithTheRawSolutionText) {
    PlayPuzzle(Balloons(3, 3));
    BalloonManager& m = *BalloonManager::instance;
    ASSERT_EQ(m.baloon.size(), 3u);
    EXPECT_FALSE(m.baloon[1]->GetComponent<eng::Collider>()->enabled()) << "only the outer layer takes the knife";
    CutBalloon();
    EXPECT_FALSE(m.baloon[0]->activeSelf());
    EXPECT_EQ(m.totalbaloons, 1);
    // Less than a second later the next layer still lets the knife through.
    CutBalloon();
    EXPECT_TRUE(m.baloon[1]->activeSelf()) << "cut within the second after the first layer";
    Seconds(1.0);
    CutBalloon();
    EXPECT_FALSE(m.baloon[1]->activeSelf());
    EXPECT_EQ(State(), "Game");
    Seconds(1.0);
    CutBalloon();
    EXPECT_FALSE(m.baloon[2]->activeSelf());
    EXPECT_EQ(State(), "Win");
    EXPECT_FALSE(Shown(Hud().hud.miniGameText));
    EXPECT_TRUE(Shown(Hud().hud.miniGameSolution));
    EXPECT_EQ(twang::TextOf(Hud().hud.miniGameSolution), "ALL POPPED!");
    EXPECT_EQ(Count(Reports(), twang::AnalyticsReport::Kind::MissionCompleted), 1);
}

// ---- Align ----------------------------------------------------------------------------------------

// Three real parts of one band each (depths -3, -1.5, 0) and a decoy of two (1.5, 3).
eng::Json Align() {
    eng::Json children =
        eng::Json::array({Holder("Part0", eng::Json::array({StrapAt("Band", -3)})),
                          Holder("Part1", eng::Json::array({StrapAt("Band", -1.5f)})),
                          Holder("Part2", eng::Json::array({StrapAt("Band", 0)})),
                          Holder("Decoy", eng::Json::array({StrapAt("BandA", 1.5f), StrapAt("BandB", 3)}))});
    eng::Json m = {{"type", "AlignManager"},
                   {"parts", {"Puzzle/Part0", "Puzzle/Part1", "Puzzle/Part2"}},
                   {"worngParts", {"Puzzle/Decoy"}},
                   {"miniGameText", "FREE THE PARTS THAT FIT"},
                   {"miniGameSolutionText", "WELL BUILT!"},
                   {"miniGameWrongText", "THAT PART DID NOT FIT"}};
    return Puzzle("Align", m, children);
}

// Depth of the band behind each index of a case: the three parts, then the decoy's two.
constexpr float kDepth[] = {-3, -1.5f, 0, 1.5f, 3};

struct PuzzleCase {
    const char* name;
    std::vector<int> cuts;  // indices into kDepth, in order
    const char* state;      // after the last cut
    int decidedAt;          // index into `cuts` of the deciding cut, -1: still open
};

class AlignCases : public KnifePuzzleTest, public ::testing::WithParamInterface<PuzzleCase> {};

TEST_P(AlignCases, Play) {
    const PuzzleCase& c = GetParam();
    PlayPuzzle(Align());
    AlignManager& m = *AlignManager::instance;
    for (size_t i = 0; i < c.cuts.size(); ++i) {
        CutAt(kDepth[c.cuts[i]]);
        bool decided = c.decidedAt >= 0 && static_cast<int>(i) >= c.decidedAt;
        EXPECT_EQ(State() != "Game", decided) << "after cut " << i;
    }
    EXPECT_EQ(State(), c.state);
    if (std::string(c.state) == "Win") {
        for (eng::SceneObject* p : m.parts) EXPECT_TRUE(Animating(p)) << p->name << " moved into place";
        EXPECT_FALSE(m.worngParts[0]->activeSelf()) << "the decoys go";
        EXPECT_EQ(twang::TextOf(Hud().hud.miniGameSolution), eng::Localization::Get().Translate("WELL BUILT!"));
    } else if (std::string(c.state) == "Lose") {
        EXPECT_EQ(twang::TextOf(Hud().hud.LevelFailed), eng::Localization::Get().Translate("THAT PART DID NOT FIT"));
        EXPECT_FALSE(Shown(Hud().hud.miniGameText));
    } else {
        EXPECT_TRUE(Shown(Hud().hud.miniGameText)) << "an open puzzle keeps its prompt";
        EXPECT_EQ(Count(Reports(), twang::AnalyticsReport::Kind::MissionFailed) +
                      Count(Reports(), twang::AnalyticsReport::Kind::MissionCompleted),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Align, AlignCases,
                         ::testing::Values(PuzzleCase{"PartsInAnyOrderWinAtTheLast", {2, 0, 1}, "Win", 2},
                                           PuzzleCase{"AFreedDecoyLoses", {0, 3, 4}, "Lose", 2},
                                           PuzzleCase{"HalfADecoyChangesNothing", {3, 0}, "Game", -1}),
                         [](const auto& i) { return std::string(i.param.name); });

// One stroke through the last real part's band and, behind it, the decoy's: the win is decided
// by the first cut and stands; nothing is reported twice.
TEST_F(KnifePuzzleTest, AStrokeThatWinsAnAlignLeavesTheDecoyBehindItAlone) {
    eng::Json children = eng::Json::array({Holder("Part", eng::Json::array({StrapAt("Band", 0, "Vertical", 0.95f)})),
                                           Holder("Decoy", eng::Json::array({StrapAt("Band", 0, "Vertical", 0.65f)}))});
    eng::Json m = {{"type", "AlignManager"},
                   {"parts", {"Puzzle/Part"}},
                   {"worngParts", {"Puzzle/Decoy"}},
                   {"miniGameText", "FREE THE PARTS THAT FIT"},
                   {"miniGameSolutionText", "WELL BUILT!"},
                   {"miniGameWrongText", "THAT PART DID NOT FIT"}};
    PlayPuzzle(Puzzle("Align", m, children));
    CutAt(0);
    EXPECT_EQ(State(), "Win");
    EXPECT_EQ(Count(Reports(), twang::AnalyticsReport::Kind::MissionCompleted), 1);
    EXPECT_EQ(Count(Reports(), twang::AnalyticsReport::Kind::MissionFailed), 0);
}

// ---- Jigsaw ---------------------------------------------------------------------------------------

// Four pieces in order: one band at -3, one at -1.5, two at 0 and 1.5, one at 3.
eng::Json Jigsaw(int indicators) {
    eng::Json children =
        eng::Json::array({Holder("Piece0", eng::Json::array({StrapAt("Band", -3)})),
                          Holder("Piece1", eng::Json::array({StrapAt("Band", -1.5f)})),
                          Holder("Piece2", eng::Json::array({StrapAt("BandA", 0), StrapAt("BandB", 1.5f)})),
                          Holder("Piece3", eng::Json::array({StrapAt("Band", 3)}))});
    eng::Json arrows = eng::Json::array();
    for (int i = 0; i < indicators; ++i) {
        children.push_back(Holder("Arrow" + std::to_string(i), eng::Json::array()));
        arrows.push_back("Puzzle/Arrow" + std::to_string(i));
    }
    eng::Json m = {{"type", "JigSawManager"},
                   {"pieces", {"Puzzle/Piece0", "Puzzle/Piece1", "Puzzle/Piece2", "Puzzle/Piece3"}},
                   {"piecesIndicator", arrows},
                   {"miniGameText", "FREE THE PIECES IN ORDER"},
                   {"miniGameSolutionText", "PICTURE PERFECT!"},
                   {"miniGameWrongText", "WRONG PIECE FIRST"}};
    return Puzzle("JigSaw", m, children);
}

class JigsawCases : public KnifePuzzleTest, public ::testing::WithParamInterface<PuzzleCase> {};

TEST_P(JigsawCases, Play) {
    const PuzzleCase& c = GetParam();
    PlayPuzzle(Jigsaw(4));
    for (size_t i = 0; i < c.cuts.size(); ++i) {
        CutAt(kDepth[c.cuts[i]]);
        bool decided = c.decidedAt >= 0 && static_cast<int>(i) >= c.decidedAt;
        EXPECT_EQ(State() != "Game", decided) << "after cut " << i;
    }
    EXPECT_EQ(State(), c.state);
    if (std::string(c.state) == "Lose") {
        EXPECT_EQ(twang::TextOf(Hud().hud.LevelFailed), eng::Localization::Get().Translate("WRONG PIECE FIRST"));
    }
    if (std::string(c.state) == "Win") {
        EXPECT_EQ(twang::TextOf(Hud().hud.miniGameSolution), eng::Localization::Get().Translate("PICTURE PERFECT!"));
    }
}

// Cuts by depth index: 0 frees piece 0, 1 piece 1, 2 and 3 together piece 2, 4 piece 3.
INSTANTIATE_TEST_SUITE_P(Jigsaw, JigsawCases,
                         ::testing::Values(PuzzleCase{"InOrderWinsAtTheLastPiece", {0, 1, 2, 3, 4}, "Win", 4},
                                           PuzzleCase{"PieceTwoWhileOrderIsOneLoses", {0, 2, 3}, "Lose", 2},
                                           PuzzleCase{"PartOfAPieceOutOfTurnChangesNothing", {0, 2}, "Game", -1},
                                           PuzzleCase{"TheFirstPieceLastLoses", {4}, "Lose", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(KnifePuzzleTest, TheJigsawArrowStartsOnTheFirstPieceAndMovesOnWhenItIsPlaced) {
    PlayPuzzle(Jigsaw(4));
    JigSawManager& m = *JigSawManager::instance;
    auto shown = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < m.piecesIndicator.size(); ++i)
            if (m.piecesIndicator[i]->activeSelf() && Animating(m.piecesIndicator[i]))
                out.push_back(static_cast<int>(i));
        return out;
    };
    EXPECT_EQ(shown(), std::vector<int>{0});
    CutAt(kDepth[0]);
    EXPECT_TRUE(Animating(m.pieces[0])) << "the piece flies into place";
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_EQ(m.order, 1);
}

// ---- Hair cutting ---------------------------------------------------------------------------------

TEST_F(KnifePuzzleTest, HairCuttingPutsTheKnifeInPlaceWithThePromptAndIsWonWhenTheHairIsGone) {
    eng::Json hair = {
        {"type", "HairCutting"}, {"miniGameText", "CUT ALL THE HAIR"}, {"KnifeStartPos", "Puzzle/KnifeStart"}};
    eng::Json start = {{"name", "KnifeStart"}, {"position", {6.5, 9.0, -2.0}}};
    // The second strand throws a lock of hair instead of a band piece.
    eng::Json lock = StrapAt("Strand1", 1.5f);
    lock["components"].push_back({{"type", "CutPiece"}, {"piece", "MiniGames/fx/HairLockV"}});
    PlayPuzzle(Puzzle("HairCutting", hair, eng::Json::array({StrapAt("Strand0", -1.5f), lock, start})));
    // A few frames into the level: neither the prompt nor the knife has moved yet.
    ASSERT_FALSE(Shown(Hud().hud.miniGameText));
    EXPECT_GT((Rig() - eng::Vec3{6.5f, 9.0f, -2.0f}).Length(), 0.5f);
    Seconds(twang::HairCutting::kStartDelay);
    EXPECT_LT((Rig() - eng::Vec3{6.5f, 9.0f, -2.0f}).Length(), 1e-3f) << "the knife jumped to its start";
    EXPECT_TRUE(Shown(Hud().hud.miniGameText));
    EXPECT_EQ(twang::TextOf(Hud().hud.miniGameText), eng::Localization::Get().Translate("CUT ALL THE HAIR"));
    // The pieces in flight, by name, each with the material of the strand it came from.
    auto flying = [&] {
        std::vector<std::string> names;
        for (twang::Band* b : engine->world().FindObjectsOfType<twang::Band>()) {
            auto* r = b->transform->GetChild(1)->gameObject()->GetComponent<eng::MeshRenderer>();
            names.push_back(b->gameObject->name + " " + (r ? r->material()->name : "none"));
        }
        return names;
    };
    CutAt(-1.5f);
    EXPECT_EQ(State(), "Game");
    EXPECT_EQ(flying(), std::vector<std::string>{"bandV BandRed (Instance) (Instance)"});
    CutAt(1.5f);
    EXPECT_EQ(State(), "Win") << "a lock counts as the band it came from";
    std::vector<std::string> pieces = flying();
    EXPECT_EQ(std::count(pieces.begin(), pieces.end(), "HairLockV BandRed (Instance) (Instance)"), 1)
        << testing::PrintToString(pieces);
}

// ---- Cut the rope ---------------------------------------------------------------------------------

// A sweet hanging on one link (held to the world at its top) over a bucket floor on the ground.
eng::Json Rope(const std::string& kind = "CutTheRope", bool withBucket = true, bool withRope = true) {
    eng::Json link = StrapAt("Link", 0, "Vertical", 1.2f);
    link["components"].push_back({{"type", "Rigidbody"}, {"mass", 0.1}});
    link["components"].push_back({{"type", "Joint"}, {"anchor", {0, 0.5, 0}}});
    eng::Json sweet = cutting_test::Box("Sweet", {1.2f, kRowY - 1.0f, 0}, {0.6f, 0.8f, 0.6f}, "Object", "BandPink");
    sweet["components"].push_back({{"type", "Rigidbody"}, {"mass", 0.5}});
    sweet["components"].push_back({{"type", "Joint"}, {"anchor", {0, 0.5, 0}}, {"connectedBody", "Puzzle/Link"}});
    eng::Json floor = cutting_test::Box("Floor", {1.2f, 0.3f, 0}, {1.6f, 0.2f, 2.0f}, "", "BandBlue");
    floor["components"].push_back({{"type", "Bucket"}});
    eng::Json effects = {{"name", "Effects"}, {"active", false}};
    eng::Json m = {{"type", "CutTheRopeManager"},
                   {"miniGameText", "CUT THE ROPE!"},
                   {"miniGameSolutionText", "YUMMY!"},
                   {"Effects", "Puzzle/Effects"},
                   {"joint", "Puzzle/Sweet"}};
    if (withBucket) m["bucket"] = "Puzzle/Floor";
    if (withRope) m["rope"] = {"Puzzle/Link"};
    return Puzzle(kind, m, eng::Json::array({link, sweet, floor, effects}));
}

TEST_F(KnifePuzzleTest, TheSweetLandsAndGoesTheEffectsPlayAndTheWinComesHalfASecondLater) {
    PlayPuzzle(Rope());
    twang::CutTheRopeManager& m = *twang::CutTheRopeManager::instance;
    eng::SceneObject* sweet = m.joint->gameObject;
    EXPECT_EQ(twang::TextOf(Hud().hud.miniGameText), "CUT THE ROPE!") << "shown as written";
    Frames(45);
    EXPECT_GT(sweet->transform.position().y, kRowY - 1.1f) << "the rope holds the sweet up";
    CutAt(0);
    ASSERT_TRUE(RunUntil([&] { return !sweet->activeSelf(); }, 300)) << "the sweet never reached the bucket";
    double landed = eng::Time::time;
    EXPECT_TRUE(m.Effects->activeSelf());
    EXPECT_EQ(State(), "Game") << "the knife stays usable while the win comes";
    ASSERT_TRUE(RunUntil([&] { return State() == "Win"; }, 200));
    EXPECT_NEAR(eng::Time::time - landed, twang::CutTheRopeManager::kWinDelay, 0.03);
    EXPECT_EQ(twang::TextOf(Hud().hud.miniGameSolution), "YUMMY!");
    EXPECT_FALSE(Shown(Hud().hud.miniGameText));
}

// A sweet that no rope holds and that lies still outside the bucket, or falls past it, has missed:
// the level is lost with the template's failure line (or the game's own when it writes none),
// never left open. While it hangs it may lie as still as it likes.
struct MissCase {
    const char* name;
    bool ledge;  // a ledge under the sweet catches it; without one it falls past the bucket
    const char* wrongText;
    const char* shown;
};

class SweetMisses : public KnifePuzzleTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(SweetMisses, TheLevelIsLostWithItsLine) {
    const MissCase& c = GetParam();
    eng::Json level = Rope();
    for (auto& o : level["children"])
        if (o["name"] == "Floor") o["position"] = {1.2, 0.3, 4.0};  // the bucket stands aside
    if (c.ledge)
        level["children"].push_back(cutting_test::Box("Ledge", {1.2f, 2.0f, 0}, {1.6f, 0.2f, 2.0f}, "", "BandBlue"));
    for (auto& comp : level["components"])
        if (comp["type"] == "CutTheRopeManager") comp["miniGameWrongText"] = c.wrongText;
    PlayPuzzle(level);
    Seconds(3.0);
    EXPECT_EQ(State(), "Game") << "a hanging sweet at rest is not lost";
    CutAt(0);
    ASSERT_TRUE(RunUntil([&] { return State() == "Lose"; }, 90 * 6)) << "the level stayed open";
    EXPECT_EQ(twang::TextOf(Hud().hud.LevelFailed), c.shown);
    EXPECT_TRUE(twang::CutTheRopeManager::instance->joint->gameObject->activeSelf()) << "it never reached the bucket";
}

INSTANTIATE_TEST_SUITE_P(Rope, SweetMisses,
                         ::testing::Values(MissCase{"OnALedge", true, "", "THE SWEET MISSED THE BUCKET"},
                                           MissCase{"PastTheBucket", false, "MISSED!", "MISSED!"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(KnifePuzzleTest, ABucketInALevelOfAnotherKindNeverReacts) {
    PlayPuzzle(Rope("ChestBox"));
    eng::SceneObject* sweet = twang::CutTheRopeManager::instance->joint->gameObject;
    Frames(45);
    CutAt(0);
    // Longer than the fall and the win delay together, so a bucket that did react would have shown
    // it by now.
    Seconds(2.0);
    EXPECT_TRUE(sweet->activeSelf());
    // The floor's top is at 0.4 and the sweet is 0.8 tall, so its centre rests near 0.8. Being
    // below 1.2 shows that it really reached the bucket, which makes the missing reaction
    // meaningful.
    EXPECT_LT(sweet->transform.position().y, 1.2f) << "it fell onto the floor";
    EXPECT_EQ(State(), "Game");
}

// The real rope levels: each link hangs end to end from the one above, so the rope reads as one
// unbroken line (a link turned the wrong way is held off the line by its joints and the rope
// falls apart into gaps).
TEST_F(KnifePuzzleTest, TheRopesOfTheRealLevelsHangLinkEndToLinkEnd) {
    for (const char* level : {"CutTheRope1", "CutTheRope2"}) {
        SCOPED_TRACE(level);
        PlayPuzzle(game_test::ReadJson(game_test::RealAssets() / "MiniGames" / (std::string(level) + ".json")));
        Frames(90);
        int links = 0;
        for (eng::Joint* j : engine->world().FindObjectsOfType<eng::Joint>()) {
            eng::Rigidbody* above = j->connectedBody.get();
            if (!above || above->gameObject->name.find("Link") == std::string::npos) continue;
            if (j->gameObject->name.find("Link") == std::string::npos) continue;
            // This link's top end and the end of the one above it, each where its own axis says.
            eng::Vec3 top = j->transform->TransformPoint(j->anchor);
            eng::Vec3 end = above->transform->TransformPoint(j->anchor * -1.0f);
            EXPECT_LT(eng::Vec3::Distance(top, end), 0.05f) << j->gameObject->name;
            ++links;
        }
        EXPECT_GE(links, 4);
    }
}

// ---- Templates that break a rule of their kind ------------------------------------------------------

struct BadCase {
    const char* name;
    eng::Json (*level)();
    const char* field;  // the field the load names
};

class BadTemplate : public KnifePuzzleTest, public ::testing::WithParamInterface<BadCase> {};

// Uses UsePuzzle and Start, because PlayPuzzle asserts that the puzzle itself is the level in
// play, which must not happen here.
TEST_P(BadTemplate, StopsItsLoadNamingTheFieldAndTheGameMovesOnToTheNextLevel) {
    const BadCase& c = GetParam();
    UsePuzzle(c.level());
    Start();
    // The broken one is passed over as if played: the schedule goes on to an ordinary level.
    ASSERT_TRUE(RunUntil([&] { return InPlay() && View().Level().rfind("Levels/", 0) == 0; }, 3000))
        << "the game stayed on " << View().Level() << " (scene " << View().Scene() << ")";
    // The counter was preset to 0 and has to move on by one. If it stayed, the game would choose
    // the broken template again.
    EXPECT_EQ(Stored("VMiniGameCount"), 1);
    // The one line the load reports.
    EXPECT_TRUE(game_test::LoadStopsNaming("MiniGames/" + names[0], c.field));
}

// Each row breaks one rule in a template that is otherwise playable, so the field named by the
// load can only come from that rule. The empty balloon list also has no bursts, and the layer list
// is the field expected to be named.
INSTANTIATE_TEST_SUITE_P(
    Rules, BadTemplate,
    ::testing::Values(BadCase{"FewerBurstsThanBalloonLayers", [] { return Balloons(3, 2); }, "layerParticle"},
                      BadCase{"NoBalloonLayers", [] { return Balloons(0, 0); }, "baloon"},
                      BadCase{"FewerArrowsThanJigsawPieces", [] { return Jigsaw(3); }, "piecesIndicator"},
                      BadCase{"AnAlignWithoutRealParts",
                              [] {
                                  eng::Json level = Align();
                                  // Component 0 is the band bookkeeper and the manager's record
                                  // follows it, in the order in which the fixture's Puzzle adds
                                  // them.
                                  level["components"][1]["parts"] = eng::Json::array();
                                  return level;
                              },
                              "parts"},
                      BadCase{"ARopeLevelWithoutItsBucket", [] { return Rope("CutTheRope", false, true); }, "bucket"},
                      BadCase{"ARopeLevelWithoutARope", [] { return Rope("CutTheRope", true, false); }, "rope"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace

// ---- Where the knife starts ---------------------------------------------------------------------

// A mini-game that puts the knife in place puts it where the player sees it, beside what it is to
// cut, on a phone as tall as 9:21 as well as on 9:16: every mini-game of the game, once it has
// started (PLAY pressed, the level's own start done), shows the knife's point on the screen.
class KnifeStart : public KnifePuzzleTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(KnifeStart, EveryMiniGameShowsTheKnifeOnTheScreen) {
    const int savedW = eng::Screen::width, savedH = eng::Screen::height;
    eng::Screen::width = GetParam().first;
    eng::Screen::height = GetParam().second;
    Play();
    std::vector<std::string> all = MiniGameNames();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]);
        twang::GameManager* before = twang::GameManager::Instance;
        twang::UIController::instance->LoadMiniGame(static_cast<int>(i) + 1);
        ASSERT_TRUE(RunUntil([&] { return twang::GameManager::Instance != before && InPlay(); }));
        ASSERT_EQ(View().Level(), "MiniGames/" + all[i]);
        if (eng::SceneObject* menu = twang::UIController::instance->hud.MainMenuScreen;
            menu && menu->activeInHierarchy()) {
            ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress;
        }
        // The knife goes to its start with the prompt; a shuffle first hands it back afterwards.
        Seconds(0.5);
        RunUntil([&] { return !Knife().inputDisable; }, 900);
        if (Knife().inputDisable) continue;
        eng::Vec3 tip = eng::Camera::main->WorldToScreenPoint(Knife().CurrentKnifeModel()->transform.position());
        EXPECT_TRUE(tip.x > 0 && tip.x < eng::Screen::width && tip.y > 0 && tip.y < eng::Screen::height)
            << "the knife starts off the screen, at " << tip.x << ", " << tip.y;
    }
    eng::Screen::width = savedW;
    eng::Screen::height = savedH;
}

INSTANTIATE_TEST_SUITE_P(Phones, KnifeStart, ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2520}),
                         [](const auto& i) { return i.param.second == 1920 ? std::string("Tall16") : "Tall21"; });

// ---- What the menu says ---------------------------------------------------------------------------

// Before PLAY the menu says how the level in view is played: an ordinary level asks for every band
// cut; each mini-game says its own words (the prompt its template gives, the balloons' line, the
// bomb's wire); find-the-object says to watch while its boxes shuffle.
TEST_F(KnifePuzzleTest, EveryMiniGameSaysOnTheMenuHowItIsPlayed) {
    Play();
    eng::Text* hint = twang::UIController::instance->hud.levelHint;
    ASSERT_NE(hint, nullptr);
    auto said = [&] {
        eng::Text* t = twang::UIController::instance->hud.levelHint;
        t->Localize();
        return t->phraseKey();
    };
    EXPECT_EQ(said(), "SWIPE TO CUT EVERY BAND");
    std::vector<std::string> all = MiniGameNames();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]);
        eng::Json level = game_test::ReadJson(game_test::RealAssets() / ("MiniGames/" + all[i] + ".json"));
        std::string kind, expected;
        // The manager may sit on any object of the template (the pins' on their cup).
        std::function<void(const eng::Json&)> read = [&](const eng::Json& n) {
            for (auto& c : n.value("components", eng::Json::array())) {
                if (c.value("type", "") == "BandManger") kind = c.value("currentGameType", "Normal");
                for (const char* field : {"miniGameText", "hintText"})
                    if (!c.value(field, "").empty()) expected = c.value(field, "");
            }
            for (auto& child : n.value("children", eng::Json::array())) read(child);
        };
        read(level);
        if (kind == "BalloonPop") expected = "POP THE BALLOONS";
        if (kind == "FindObject") expected = "WATCH CLOSELY!";
        ASSERT_FALSE(expected.empty()) << "the template gives its kind no words";
        twang::GameManager* before = twang::GameManager::Instance;
        twang::UIController::instance->LoadMiniGame(static_cast<int>(i) + 1);
        ASSERT_TRUE(RunUntil([&] { return twang::GameManager::Instance != before && InPlay(); }));
        ASSERT_EQ(twang::GameManager::Instance->currentGamePlayState, twang::GameManager::GamePlayState::Menu);
        EXPECT_EQ(said(), expected);
    }
}
