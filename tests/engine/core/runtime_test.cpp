/*
 * Runs the engine's everyday services through small scripted cases: transforms and active state,
 * resource names, phrases with their plurals, and pointer input. Tests that need a world boot it
 * through the fixture, and phrase files are written before that boot. Input tests queue events
 * with Push and then step with Frames, since what Input reports changes from one frame to the
 * next. The table tests call static functions and need no world.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "engine/text/Localization.h"

using namespace eng;

namespace {

// Compares each axis by itself within eps. The angle test passes a wider eps, as its values are in
// degrees.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Runtime : public EngineTest {};

TEST_F(Runtime, ReparentingKeepsOrMovesTheWorldPose) {
    Boot();
    auto* parent = world().Create("Parent");
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetEulerAngles({0, 90, 0});
    parent->transform.SetLocalScale({2, 2, 2});
    auto* kept = world().Create("Kept");
    kept->transform.SetPosition({1, 2, 3});
    // With true the world position stays at (1, 2, 3), so the local one has to be worked out anew
    // against a parent that is moved, turned and scaled.
    kept->transform.SetParent(&parent->transform, true);
    ExpectNear(kept->transform.position(), {1, 2, 3});
    auto* moved = world().Create("Moved");
    moved->transform.SetLocalPosition({1, 0, 0});
    // With false the local position stays (1, 0, 0): scaled by 2 it is (2, 0, 0), turned it is (0,
    // 0, -2), and the parent's position makes it (10, 0, -2).
    moved->transform.SetParent(&parent->transform, false);
    // Turning 90 degrees about up takes local +x to world -z (left-handed, y up).
    ExpectNear(moved->transform.position(), {10, 0, -2});
    EXPECT_EQ(parent->transform.Find("Moved"), &moved->transform);
    EXPECT_EQ(parent->transform.GetChild(0), &kept->transform);
    // Children stand in the order they were attached, so Kept came first until this call moves the
    // other ahead of it.
    moved->transform.SetSiblingIndex(0);
    EXPECT_EQ(parent->transform.GetChild(0), &moved->transform);
}

TEST_F(Runtime, EulerAnglesReadBackInZeroTo360) {
    Boot();
    auto* o = world().Create("O");
    // Each angle comes back within one turn: -30 + 360 is 330 and 370 - 360 is 10, while 45 stays.
    o->transform.SetLocalEulerAngles({-30, 370, 45});
    ExpectNear(o->transform.localEulerAngles(), {330, 10, 45}, 1e-2f);
}

TEST_F(Runtime, HidingAParentHidesTheSubtree) {
    Boot();
    auto* a = world().Create("A");
    auto* b = world().Create("B", &a->transform);
    a->SetActive(false);
    // The child's own flag is left alone, which is why showing the parent again is enough to bring
    // the child back.
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(world().Find("A/B"), nullptr) << "finding by name sees active objects only";
    a->SetActive(true);
    EXPECT_EQ(world().Find("A/B"), b);

    // Siblings at two depths: each level walks its own copy of its children while the levels
    // below walk theirs.
    auto* b1 = world().Create("B1", &b->transform);
    auto* b2 = world().Create("B2", &b->transform);
    auto* c = world().Create("C", &a->transform);
    auto* c1 = world().Create("C1", &c->transform);
    // C comes after B, so a walk that lost its place while visiting B's children would leave C or
    // C1 in the old state.
    a->SetActive(false);
    for (SceneObject* o : {b, b1, b2, c, c1}) EXPECT_FALSE(o->activeInHierarchy()) << o->name;
    a->SetActive(true);
    for (SceneObject* o : {b, b1, b2, c, c1}) EXPECT_TRUE(o->activeInHierarchy()) << o->name;
}

TEST(ResourceNames, OnlyPlainNamesUnderTheRootPass) {
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"Levels/Level1", true},
        {"MiniGames/Pin Pull (2)", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"Levels/../../x", false},
        {"Levels//Level1", false},
        {"./Levels", false},
        {"Levels\\Level1", false},
        {"Levels/Level1;rm -rf", false},
        {"Levels/%2e%2e/x", false},
    };
    // ValidateName answers with an empty string for a good name and with some text for a refused
    // one, hence the comparison of empty() with ok.
    for (const auto& c : cases) EXPECT_EQ(Resources::ValidateName(c.name).empty(), c.ok) << c.name;
}

TEST(ResourceNames, LinksLeadingOutOfTheRootAreRefused) {
    testing_support::TempDir outside;
    testing_support::TempDir root;
    outside.Write("secret.json", "{}");
    root.Write("Levels/ok.json", "{}");
    // Escape/secret has the same plain form as Levels/ok, so only where the link really leads can
    // tell the two apart.
    std::filesystem::create_directory_symlink(outside.path(), root.path() / "Escape");
    Resources::SetRoot(root.path());
    EXPECT_TRUE(Resources::Exists("Levels/ok"));
    EXPECT_FALSE(Resources::Exists("Escape/secret"));
}

TEST(Locales, PlatformCodesMapToLanguageNames) {
    // The encoding suffix is ignored and both _ and - split off the region. The region matters for
    // Chinese, where TW and CN name different scripts; a bare zh stays plain Chinese. An unlisted
    // code gives Unknown, not English.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"tr_TR", "Turkish"},
        {"ru", "Russian"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_CN", "ChineseSimplified"},
        {"zh", "Chinese"},
        {"pt-BR", "Portuguese"},
        {"C", "English"},
        {"xx_YY", "Unknown"},
    };
    for (auto [locale, name] : cases) EXPECT_EQ(Localization::LanguageForLocale(locale), name) << locale;
}

TEST_F(Runtime, MissingPhraseFallsBackToEnglishThenTheKey) {
    assets.Write("locale/English.json", R"({"Level": "Level", "Play": "Play"})");
    // German has no Play, so that phrase must come from the English file; Nowhere is in neither
    // and comes back as its own key.
    assets.Write("locale/German.json", R"({"Level": "Stufe"})");
    Boot();
    auto& loc = Localization::Get();
    ASSERT_TRUE(loc.SetLanguage("German"));
    EXPECT_EQ(loc.Translate("Level"), "Stufe");
    EXPECT_EQ(loc.Translate("Play"), "Play");
    EXPECT_EQ(loc.Translate("Nowhere"), "Nowhere");
    EXPECT_FALSE(loc.SetLanguage("Klingon"));
    // A refused language leaves the current one in place.
    EXPECT_EQ(loc.language(), "German");
}

// A count picks its plural form by the rule of the phrase's language: the current one's, or
// English's where the phrase falls back; the number goes where the phrase says {0}.
TEST_F(Runtime, ACountTakesThePluralFormOfItsLanguage) {
    // An array lists the plural forms in order, first the one for a single item; a plain string
    // serves any count.
    assets.Write("locale/English.json",
                 R"({"Cut {0} bands": ["Cut {0} band", "Cut {0} bands"], "Coins {0}": ["{0} coin", "{0} coins"],
                     "Level {0}": "Level {0}"})");
    // The three Russian forms go by the last digits: 1 and 21 take the first, 3 and 22 the second,
    // and 0, 5, 11 and 12 the third, because 11 and 12 do not follow their last digit.
    assets.Write("locale/Russian.json",
                 R"({"Cut {0} bands": ["Разрежь {0} резинку", "Разрежь {0} резинки", "Разрежь {0} резинок"],
                     "Level {0}": "Уровень {0}"})");
    assets.Write("locale/French.json", R"({"Cut {0} bands": ["Coupe {0} élastique", "Coupe {0} élastiques"]})");
    Boot();
    auto& loc = Localization::Get();
    struct Case {
        const char* language;
        const char* key;
        // Wider than 32 bits, as one case counts 2147483648, which is one more than a signed
        // 32-bit integer holds.
        long long n;
        const char* shown;
    };
    for (const Case& c :
         {Case{"English", "Cut {0} bands", 1, "Cut 1 band"}, Case{"English", "Cut {0} bands", 0, "Cut 0 bands"},
          Case{"English", "Cut {0} bands", 21, "Cut 21 bands"},
          Case{"Russian", "Cut {0} bands", 1, "Разрежь 1 резинку"},
          Case{"Russian", "Cut {0} bands", 21, "Разрежь 21 резинку"},
          Case{"Russian", "Cut {0} bands", 3, "Разрежь 3 резинки"},
          Case{"Russian", "Cut {0} bands", 22, "Разрежь 22 резинки"},
          Case{"Russian", "Cut {0} bands", 5, "Разрежь 5 резинок"},
          Case{"Russian", "Cut {0} bands", 11, "Разрежь 11 резинок"},
          Case{"Russian", "Cut {0} bands", 12, "Разрежь 12 резинок"},
          Case{"Russian", "Cut {0} bands", 0, "Разрежь 0 резинок"},
          Case{"Russian", "Level {0}", 2147483648LL, "Уровень 2147483648"},
          // Russian has no coins phrase: English's, counted the English way.
          Case{"Russian", "Coins {0}", 1, "1 coin"}, Case{"Russian", "Coins {0}", 3, "3 coins"},
          Case{"French", "Cut {0} bands", 0, "Coupe 0 élastique"},
          Case{"French", "Cut {0} bands", 2, "Coupe 2 élastiques"}, Case{"French", "Nowhere {0}", 4, "Nowhere 4"}}) {
        // The table ends on French, and the check after the loop relies on that language still
        // being set.
        ASSERT_TRUE(loc.SetLanguage(c.language)) << c.language;
        EXPECT_EQ(loc.Translate(c.key, c.n), c.shown) << c.language << " " << c.n;
    }
    // Without a count: the most general form.
    EXPECT_EQ(loc.Translate("Cut {0} bands"), "Coupe {0} élastiques");
}

TEST(Locales, PluralRulesFollowTheLanguages) {
    // A language without a rule of its own, like Klingon here, gets two forms.
    const std::pair<const char*, int> forms[] = {
        {"English", 2}, {"French", 2}, {"Russian", 3}, {"Japanese", 1}, {"Chinese", 1}, {"ChineseTraditional", 1},
        {"Polish", 3},  {"Arabic", 6}, {"Turkish", 2}, {"Klingon", 2}};
    for (auto [language, n] : forms) EXPECT_EQ(Localization::PluralForms(language), n) << language;
    // Polish: 1, then 2-4 (but not 12-14), then the rest.
    const std::pair<long long, int> polish[] = {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}, {0, 2}};
    // The second number is the index into a phrase's list of forms. 22 gives 1 as 2 does, but 12
    // gives 2, and so does 0.
    for (auto [n, form] : polish) EXPECT_EQ(Localization::PluralForm("Polish", n), form) << n;
}

TEST_F(Runtime, ChineseReadsTheSimplifiedPhrasesUnderItsOwnName) {
    assets.Write("locale/English.json", R"({"Play": "Play"})");
    assets.Write("locale/ChineseSimplified.json", R"({"Play": "开始"})");
    Boot();
    auto& loc = Localization::Get();
    // No Chinese.json exists: the phrases come from the simplified file, while the language keeps
    // the name Chinese. The lower-case request shows that case does not matter.
    ASSERT_TRUE(loc.SetLanguage("chinese"));
    EXPECT_EQ(loc.language(), "Chinese");
    EXPECT_EQ(loc.Translate("Play"), "开始");
}

TEST_F(Runtime, APhraseFileWithABadPhraseIsRefusedAndTheLanguageKept) {
    assets.Write("locale/English.json", R"({"Play": "Play"})");
    assets.Write("locale/German.json", R"({"Play": "Spielen"})");
    // One form here is a number, not text, and the Italian list below has no forms at all; either
    // one refuses the whole file.
    assets.Write("locale/French.json", R"({"Play": ["Jouer", 3]})");
    assets.Write("locale/Italian.json", R"({"Play": []})");
    Boot();
    auto& loc = Localization::Get();
    ASSERT_TRUE(loc.SetLanguage("German"));
    EXPECT_FALSE(loc.SetLanguage("French"));
    EXPECT_FALSE(loc.SetLanguage("Italian"));
    EXPECT_EQ(loc.language(), "German");
    // A refused file must not touch the phrases in use, so it has to be checked before it replaces
    // them.
    EXPECT_EQ(loc.Translate("Play"), "Spielen");
}

TEST_F(Runtime, OnePressAndOneReleasePerFrame) {
    Boot();
    // A whole tap arrives between two frames. It is played out over three, so that game code
    // polling once a frame sees the press, the drag and the release.
    Input::Push({PointerEvent::Kind::Down, {100, 200}});
    Input::Push({PointerEvent::Kind::Move, {110, 210}});
    Input::Push({PointerEvent::Kind::Move, {120, 230}});
    Input::Push({PointerEvent::Kind::Up, {120, 230}});
    // The press takes this frame alone; the moves and the release stay queued.
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Both moves fold into one frame: the position is the last one, and the change in x counts
    // from the press, 120 - 100 = 20.
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 230);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The ended touch is reported for one frame and then gone.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    Input::PushBack();
    Frames(1);
    EXPECT_TRUE(Input::backPressed());
    // A back press also lasts a single frame.
    Frames(1);
    EXPECT_FALSE(Input::backPressed());
}

// One finger plays: a second finger that lands during a drag neither moves nor lifts the
// pointer, and once the first lifts, the second does not take over mid-stroke.
TEST_F(Runtime, TheFirstFingerDownIsThePointerUntilItLifts) {
    Boot();
    using K = PointerEvent::Kind;
    // The third value is the finger's id: 7 is the pointer throughout, 8 the finger to be ignored.
    Input::Push({K::Down, {100, 200}, 7});
    Frames(1);
    Input::Push({K::Down, {900, 900}, 8});
    Input::Push({K::Move, {910, 950}, 8});
    Input::Push({K::Move, {120, 220}, 7});
    // Finger 8 moved as well in this frame, yet the touch shows only finger 7's move, with y
    // changing by 220 - 200 = 20.
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 120);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 20);
    Input::Push({K::Up, {910, 950}, 8});
    Frames(1);
    EXPECT_TRUE(Input::pointerDown()) << "the other finger's lift is not the pointer's";
    // Finger 8 lands again just before finger 7 lifts. The order in the queue decides: it came
    // down during a stroke, so it stays ignored.
    Input::Push({K::Down, {500, 500}, 8});
    Input::Push({K::Up, {130, 230}, 7});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::Push({K::Move, {600, 600}, 8});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0) << "a finger that went down while another played starts no stroke";
}

}  // namespace
