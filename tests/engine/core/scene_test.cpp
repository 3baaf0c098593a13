/*
 * Loads scenes and templates from small JSON files and checks what comes alive, what is kept and
 * what a failure leaves behind. The fixture writes its content before a test boots the engine, and
 * tests add their own files the same way. Probe components write each life-cycle call into a
 * shared journal, which tests count to tell an object built anew from one used again. Later parts
 * cover the object pool, destruction during an update, and a table of broken scenes run through
 * one parameterized test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Content.h"
#include "engine/scene/Pool.h"
#include "engine/scene/SceneManager.h"

using namespace eng;

namespace {

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Root names Other, which stands later in the list, so references can only be resolved
        // once the objects of the file exist.
        assets.Write("scenes/A.json", R"({"objects": [
            {"name": "Root", "components": [{"type": "Probe", "label": "a", "target": "Root/Child",
                                              "peer": "Other"}],
             "children": [{"name": "Child"}]},
            {"name": "Other", "components": [{"type": "Probe", "label": "other"}]}]})");
        assets.Write("scenes/B.json",
                     R"({"objects": [{"name": "InB", "components": [{"type": "Probe", "label": "b"}]}]})");
        assets.Write("Things/Crate.json", R"({"name": "Crate", "components": [{"type": "Probe", "label": "crate"}],
            "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
    }
    // Entries read as label, dot, event, such as a.Awake, and must match in full; the labels keep
    // the probes of one test apart.
    size_t Count(const std::string& entry) const {
        auto& j = probe::Journal();
        return static_cast<size_t>(std::count(j.begin(), j.end(), entry));
    }
};

TEST_F(Scenes, SceneReferencesResolveInsideTheFile) {
    Boot();
    ASSERT_TRUE(engine->scenes().LoadScene("A"));
    auto* root = world().Find("Root");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<probe::Probe>();
    // Both fields are written as object paths, but target yields the object itself and peer the
    // Probe on it.
    EXPECT_EQ(p->target, world().Find("Root/Child"));
    ASSERT_NE(p->peer, nullptr);
    EXPECT_EQ(p->peer->label, "other");
}

// A template instance's "set" fields belong to the file that places it: a reference there names
// that file's objects, which the template itself cannot see.
TEST_F(Scenes, FieldsSetOnATemplateInstanceResolveInThePlacingFile) {
    // An empty object in "set" means the root of the instance. The Lid is reached by its path in
    // the placing scene, Crate/Lid.
    assets.Write("scenes/Placed.json", R"({"objects": [
        {"name": "Other", "components": [{"type": "Probe", "label": "other"}]},
        {"template": "Things/Crate", "set": [{"object": "", "type": "Probe", "label": "set", "peer": "Other",
                                               "target": "Crate/Lid"}]}]})");
    Boot();
    ASSERT_TRUE(engine->scenes().LoadScene("Placed"));
    auto* p = world().Find("Crate")->GetComponent<probe::Probe>();
    // The value set by the scene wins over the label the template gives.
    EXPECT_EQ(p->label, "set");
    ASSERT_NE(p->peer, nullptr);
    EXPECT_EQ(p->peer->label, "other");
    EXPECT_EQ(p->target, world().Find("Crate/Lid"));
}

TEST_F(Scenes, AsyncLoadHoldsActivationAtNinetyPercent) {
    Boot();
    engine->scenes().LoadScene("A");
    auto op = engine->scenes().LoadSceneAsync("B");
    // Cleared before any frame runs, so the load has no chance to activate first.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(world().Find("Root"), nullptr) << "the old scene stays until activation";
    EXPECT_EQ(world().Find("InB"), nullptr) << "the new scene is prepared out of sight";
    // Preparing the scene must not wake its components; Awake waits for activation.
    EXPECT_EQ(Count("b.Awake"), 0u);
    op->allowSceneActivation = true;
    Frames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(world().Find("Root"), nullptr);
    EXPECT_NE(world().Find("InB"), nullptr);
    EXPECT_EQ(engine->scenes().activeSceneName(), "B");
}

// A scene's template instances keep their templates parsed while they live, so a reload of the
// scene reads no template file again; once no instance is left, unloading frees them.
TEST_F(Scenes, APlacedTemplateStaysParsedWhileItsInstanceLives) {
    assets.Write("scenes/Placed.json", R"({"objects": [{"template": "Things/Crate"}]})");
    Boot();
    ASSERT_TRUE(engine->scenes().LoadScene("Placed"));
    // Drops templates that nothing live uses. The placed crate must protect its own from this.
    Resources::UnloadUnused();
    std::shared_ptr<const Template> held = Resources::LoadTemplate("Things/Crate");
    ASSERT_TRUE(held);
    // Had the template been dropped and read again, the instance would hold the old copy and the
    // count here would be 2.
    EXPECT_EQ(held.use_count(), 3) << "the cache, the instance and this test";
    // The test's own pointer would keep the template alive too, so it is let go before the last
    // unload.
    held.reset();
    // Replacing the scene destroys the crate instance, and with it the last holder besides the
    // cache.
    ASSERT_TRUE(engine->scenes().LoadScene("B"));
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::CachedTemplates(), 0u) << "nothing holds the crate any more";
}

TEST_F(Scenes, ReloadEndsSequencesButKeepsPersistentObjects) {
    Boot();
    engine->scenes().LoadScene("A");
    auto* keeper = world().Find("Other");
    // From here on Other belongs to no scene, so the reload must leave it alone.
    world().DontDestroyOnLoad(keeper);
    auto* root = world().Find("Root");
    bool resumed = false;
    // The flag is passed as a parameter, not captured: a coroutine copies its parameters into its
    // own frame, while captures live in the lambda object, which is gone after this statement.
    root->GetComponent<probe::Probe>()->StartSequence([](bool* r) -> Sequence {
        co_await Seconds(1.0f);
        *r = true;
    }(&resumed));
    engine->scenes().LoadSceneAsync("A");
    Frames(200);
    // The sequence belongs to a component on Root and ends with it when the old scene goes, so the
    // line after the wait never runs.
    EXPECT_FALSE(resumed);
    EXPECT_EQ(world().sequences().Count(), 0u);
    // Two objects are called Other now, and the lookup has to give the persistent one.
    EXPECT_EQ(world().Find("Other"), keeper);
    EXPECT_EQ(Count("a.Awake"), 2u) << "the scene is built afresh";
    EXPECT_EQ(Count("other.Awake"), 2u) << "the persistent object stays and the scene's copy is new";
}

TEST_F(Scenes, FailedLoadKeepsTheOldScene) {
    assets.Write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    Boot();
    engine->scenes().LoadScene("A");
    log::SetCapture(true);
    auto op = engine->scenes().LoadSceneAsync("Bad");
    Frames(10);
    log::SetCapture(false);
    // A failed load counts as done as well, so code waiting on isDone does not hang; the error
    // text tells the two apart.
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(op->error.find("scenes/Bad.json"), std::string::npos) << op->error;
    EXPECT_NE(world().Find("Root"), nullptr);
    EXPECT_EQ(world().Find("X"), nullptr);
}

// Whoever hears of a failed load may end the loads waiting behind it: none of them comes to life.
TEST_F(Scenes, AFailedLoadIsToldOnceAndTheLoadsBehindItCanBeCancelled) {
    assets.Write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    Boot();
    engine->scenes().LoadScene("A");
    std::vector<std::string> told;
    engine->scenes().loadFailed.Subscribe([&](const std::string& error) {
        told.push_back(error);
        // The cancel comes from inside the failure call, while B is still queued, so the loader
        // must cope with its queue changing under it.
        engine->scenes().CancelLoads();
    });
    log::SetCapture(true);
    auto bad = engine->scenes().LoadSceneAsync("Bad");
    // Queued behind Bad, so it is still waiting when the failure is told.
    auto next = engine->scenes().LoadSceneAsync("B");
    Frames(10);
    log::SetCapture(false);
    // Once, though two loads ended: the cancelled one carries its error in its own operation and
    // is not announced.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], bad->error);
    EXPECT_TRUE(next->isDone);
    EXPECT_NE(next->error.find("cancelled"), std::string::npos) << next->error;
    EXPECT_FALSE(engine->scenes().busy());
    EXPECT_EQ(world().Find("InB"), nullptr);
    EXPECT_EQ(Count("b.Awake"), 0u);
    EXPECT_FALSE(engine->scenes().LoadScene("Missing")) << "a load at once is told the same way";
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(Scenes, TemplatesInstantiateAsOneLiveTree) {
    Boot();
    engine->scenes().LoadScene("Empty");
    auto t = Resources::LoadTemplate("Things/Crate");
    ASSERT_TRUE(t);
    // The given position goes to the root. The Lid sits at (0, 1, 0) under it, which makes (5, 1,
    // 0) in the world.
    auto* a = Instantiate(*t, Vec3{5, 0, 0}, Quat{});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Count("crate.Awake"), 1u);
    EXPECT_NEAR(a->transform.Find("Lid")->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(a->transform.Find("Lid")->position().x, 5.0f, 1e-5f);
    // The same pointer comes back, not merely equal content.
    EXPECT_EQ(Resources::LoadTemplate("Things/Crate"), t) << "templates are cached";
}

TEST_F(Scenes, PoolHandsOutTheSameInstanceAgain) {
    Boot();
    engine->scenes().LoadScene("Empty");
    auto t = Resources::LoadTemplate("Things/Crate");
    auto* first = ObjectPool::Spawn(t);
    // Despawn switches the object off and keeps it, so the pointer stays good for the checks
    // below.
    ObjectPool::Despawn(first);
    EXPECT_FALSE(first->activeSelf());
    auto* again = ObjectPool::Spawn(t);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Count("crate.Awake"), 1u);
    // Reuse enables the object a second time but does not wake it again: code that must run on
    // each spawn belongs in OnEnable, not Awake.
    EXPECT_EQ(Count("crate.OnEnable"), 2u);
    // The first instance is still out, so the pool has to build another.
    auto* second = ObjectPool::Spawn(t);
    EXPECT_NE(second, first);
    EXPECT_EQ(ObjectPool::InUse(), 2u);
    ObjectPool::ReturnAll();
    EXPECT_EQ(ObjectPool::InUse(), 0u);
    EXPECT_EQ(ObjectPool::Free(), 2u);
}

// A pool that runs out grows by a quarter of what it has: the rest are made at once and handed
// back as spares, so the next spawns of a busy moment build nothing.
TEST_F(Scenes, APoolThatRunsOutGrowsByAQuarterWithSparesReady) {
    Boot();
    engine->scenes().LoadScene("Empty");
    auto t = Resources::LoadTemplate("Things/Crate");
    std::vector<SceneObject*> out;
    for (int i = 0; i < 8; ++i) out.push_back(ObjectPool::Spawn(t));
    // 4th spawn: 4 made, one spare; the 5th takes it; the 6th makes 6 and a spare; the 7th takes
    // it; the 8th makes 8 and two spares.
    EXPECT_EQ(ObjectPool::InUse(), 8u);
    // The quarter is taken from the count including the new object and rounded down: 3 gives 0, 4
    // gives 1, 6 gives 1 and 8 gives 2.
    EXPECT_EQ(ObjectPool::Free(), 2u);
    // 8 in use and 2 free make 10 objects built, each woken once.
    EXPECT_EQ(Count("crate.Awake"), 10u) << "spares are made whole, then handed back";
    for (SceneObject* o : out) EXPECT_TRUE(o->activeSelf());
    size_t awake = Count("crate.Awake");
    SceneObject* spare = ObjectPool::Spawn(t);
    EXPECT_TRUE(spare->activeSelf());
    // The ninth object must not be one already handed out.
    EXPECT_EQ(std::count(out.begin(), out.end(), spare), 0);
    EXPECT_EQ(Count("crate.Awake"), awake) << "a spare is handed out, nothing new is made";
    EXPECT_EQ(ObjectPool::Free(), 1u);
}

TEST_F(Scenes, DestroyInsideUpdateIsDeferred) {
    // Destroys another object from within its own Update and notes at once whether that object can
    // still be read.
    struct Killer : Component {
        SceneObject* victim = nullptr;
        bool victimAliveDuringUpdate = false;
        void Update() override {
            if (!victim) return;
            gameObject->world()->Destroy(victim);
            // Reading the name goes through the victim's memory, which must last until the frame
            // ends, although destroyed() already answers true.
            victimAliveDuringUpdate = !victim->transform.gameObject()->name.empty() && victim->destroyed();
        }
    };
    Boot();
    engine->scenes().LoadScene("A");
    auto* other = world().Find("Other");
    auto* killer = world().Create("Killer")->AddComponent<Killer>();
    // Set before the first frame, as Update does nothing while there is no victim.
    killer->victim = other;
    Frames(1);
    EXPECT_TRUE(killer->victimAliveDuringUpdate);
    EXPECT_EQ(world().Find("Other"), nullptr);
    EXPECT_EQ(Count("other.OnDestroy"), 1u);
}

// A type with a rule between its fields: one effect per band, and the band holder has a child.
class Paired : public Component {
public:
    std::vector<SceneObject*> bands, effects;
    SceneObject* holder = nullptr;
    void Describe(Describer& d) {
        d.field("bands", bands);
        d.field("effects", effects);
        d.field("holder", holder);
        // A rule returns an empty string when it is met and the complaint otherwise. Two bands
        // with one effect fail; more effects than bands pass.
        d.require("effects",
                  [this] { return effects.size() < bands.size() ? std::string("one per band") : std::string(); });
        // No holder at all is allowed. Only a holder without children is refused.
        d.require("holder", [this] {
            return holder && holder->transform.childCount() == 0 ? std::string("holds nothing") : std::string();
        });
    }
};
// Makes the type known to scene files by its name; without it the Paired cases below would fail as
// an unknown type before their rules ran.
ENG_COMPONENT(Paired);

// Every content error stops the load with one message naming the file and the JSON path.
struct BadContent {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* json;
    // The JSON path the message must give right after the file name, with the rule's complaint
    // added where a rule fails.
    const char* where;
};

class ContentErrors : public Scenes, public ::testing::WithParamInterface<BadContent> {};

TEST_P(ContentErrors, NameTheFileAndPath) {
    assets.Write("scenes/Broken.json", GetParam().json);
    Boot();
    // Capture has to be on before the load, since the check below searches the recorded lines;
    // they stay readable after it is switched off.
    log::SetCapture(true);
    bool ok = engine->scenes().LoadScene("Broken");
    log::SetCapture(false);
    EXPECT_FALSE(ok);
    // For the UnknownNodeKey case this makes scenes/Broken.json: $.objects[0].colour.
    std::string expected = std::string("scenes/Broken.json: ") + GetParam().where;
    EXPECT_TRUE(log::CapturedContains(expected)) << "expected a line with: " << expected;
    // In the UnknownType case A itself is sound and only B is wrong, yet A must be gone too: a
    // scene loads whole or not at all.
    EXPECT_EQ(world().Find("A"), nullptr) << "nothing of a broken scene is left";
}

// Indexes in the paths count from zero, so a fault in the second object's first component is at
// $.objects[1].components[0]. Faults inside "set" are placed in the scene that wrote them, not in
// the template. BrokenJson gives no path, because text that does not parse has none to name; only
// the file is checked there.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    ::testing::Values(
        BadContent{"UnknownType", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Ghost"}]}]})",
                   "$.objects[1].components[0].type"},
        BadContent{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 2}]}]})",
                   "$.objects[0].components[0].sped"},
        BadContent{"UnknownEnumValue",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]}]})",
                   "$.objects[0].components[0].mood"},
        BadContent{"DanglingReference",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/Missing"}]}]})",
                   "$.objects[0].components[0].target"},
        BadContent{"WrongKind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "five"}]}]})",
                   "$.objects[0].components[0].number"},
        BadContent{"PathOutsideAssets",
                   R"({"objects": [{"name": "A", "children": [{"name": "C", "template": "../../etc/passwd"}]}]})",
                   "$.objects[0].children[0].template"},
        BadContent{"MissingTemplate", R"({"objects": [{"name": "A", "template": "Things/Absent"}]})",
                   "$.objects[0].template"},
        BadContent{"UnknownNodeKey", R"({"objects": [{"name": "A", "colour": "#ff0000"}]})", "$.objects[0].colour"},
        BadContent{"BadColour", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "red"}]}]})",
                   "$.objects[0].components[0].tint"},
        BadContent{"SetOnAPlainNode", R"({"objects": [{"name": "A", "set": []}]})", "$.objects[0].set"},
        BadContent{"SetOnAMissingObject",
                   R"({"objects": [{"template": "Things/Crate", "set": [{"object": "Hinge", "type": "Probe"}]}]})",
                   "$.objects[0].set[0].object"},
        BadContent{"SetOnAMissingComponent",
                   R"({"objects": [{"template": "Things/Crate", "set": [{"object": "Lid", "type": "Probe"}]}]})",
                   "$.objects[0].set[0].type"},
        BadContent{
            "SetAnUnknownField",
            R"({"objects": [{"template": "Things/Crate", "set": [{"object": "", "type": "Probe", "sped": 1}]}]})",
            "$.objects[0].set[0].sped"},
        BadContent{
            "ListShorterThanItsPair",
            R"({"objects": [{"name": "A", "components": [{"type": "Paired", "bands": ["A", "A"], "effects": ["A"]}]}]})",
            "$.objects[0].components[0].effects: one per band"},
        BadContent{"ReferencedGroupEmpty",
                   R"({"objects": [{"name": "A", "components": [{"type": "Paired", "holder": "A"}]}]})",
                   "$.objects[0].components[0].holder: holds nothing"},
        BadContent{"BrokenJson", R"({"objects": )", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
