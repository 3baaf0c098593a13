#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/TriangleMeshes.h"

using namespace eng;

namespace {

// A row of thin bands standing across the x axis, the way the knife meets them: the caster comes
// from +x and sweeps towards -x.
class Row : public PhysicsTest {
protected:
    static constexpr float kThick = 0.02f;
    std::vector<BoxCollider*> bands;
    BoxCollider* Band(const std::string& name, float x, float z = 0) {
        auto* b = Box(name, {x, 0, z}, {kThick, 1, 0.3f});
        bands.push_back(b);
        return b;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> n;
        for (auto& h : hits) n.push_back(h.collider->gameObject->name);
        return n;
    }
};

TEST_F(Row, RayAndBoxCastSkipHiddenAndDisabledAndSortByDistance) {
    // Created out of distance order on purpose.
    Band("B2", 2);
    Band("B4", 4);
    Band("Hidden", 3)->gameObject->SetActive(false);
    Band("B0", 0);
    Band("Off", 1)->SetEnabled(false);
    Band("B1", 1.5f);

    struct Case {
        const char* what;
        bool box;
    };
    for (Case c : {Case{"ray", false}, Case{"box", true}}) {
        SCOPED_TRACE(c.what);
        float he = c.box ? 0.06f : 0.0f;
        auto hits = c.box ? Physics::BoxCastAll({10, 0, 0}, {he, he, he}, {-1, 0, 0}, Quat::Identity(), 20)
                          : Physics::RaycastAll({10, 0, 0}, {-1, 0, 0}, 20);
        ASSERT_EQ(Names(hits), (std::vector<std::string>{"B4", "B2", "B1", "B0"}));
        const float xs[] = {4, 2, 1.5f, 0};
        for (size_t i = 0; i < hits.size(); ++i) {
            float face = xs[i] + kThick / 2;
            EXPECT_NEAR(hits[i].distance, 10 - face - he, 2e-3f);
            EXPECT_NEAR(hits[i].point.x, face, 2e-3f);
            ExpectNear(hits[i].normal, {1, 0, 0});
            EXPECT_EQ(hits[i].transform, &hits[i].collider->gameObject->transform);
        }
        RaycastHit first;
        bool any = c.box ? Physics::BoxCast({10, 0, 0}, {he, he, he}, {-1, 0, 0}, first)
                         : Physics::Raycast({10, 0, 0}, {-1, 0, 0}, first);
        ASSERT_TRUE(any);
        EXPECT_EQ(first.collider, hits[0].collider);
    }

    // Shown again, the hidden band is back in the results at once.
    for (auto* b : bands)
        if (b->gameObject->name == "Hidden") b->gameObject->SetActive(true);
    EXPECT_EQ(Names(Physics::RaycastAll({10, 0, 0}, {-1, 0, 0}, 20)),
              (std::vector<std::string>{"B4", "Hidden", "B2", "B1", "B0"}));
}

TEST_F(Row, EqualDistancesKeepCreationOrderAndStartOverlapIsDistanceZero) {
    // Two bands side by side at the same x: the box covers both.
    Band("Second", 2, 0.05f);
    Band("First", 2, -0.05f);
    auto hits = Physics::BoxCastAll({10, 0, 0}, {0.2f, 0.2f, 0.2f}, {-1, 0, 0}, Quat::Identity(), 20);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Second", "First"}));
    EXPECT_FLOAT_EQ(hits[0].distance, hits[1].distance);

    // Starting across a band: that band comes first at distance 0, facing back along the sweep,
    // with its point on the band.
    Band("Under", 6);
    hits = Physics::BoxCastAll({6.03f, 0, 0}, {0.06f, 0.06f, 0.06f}, {-1, 0, 0}, Quat::Identity(), 20);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Under", "Second", "First"}));
    EXPECT_EQ(hits[0].distance, 0);
    ExpectNear(hits[0].normal, {1, 0, 0});
    EXPECT_NEAR(hits[0].point.x, 6 + kThick / 2, 1e-4f);
    // A ray that starts inside a collider does not hit it.
    EXPECT_EQ(Names(Physics::RaycastAll({6, 0, 0}, {-1, 0, 0}, 20)), (std::vector<std::string>{"Second", "First"}));
}

TEST_F(Row, MasksTriggersAndMovesAreSeenAtOnce) {
    Band("Near", 3);
    auto* far = Band("Far", 1);
    auto* trigger = Band("Trigger", 2);
    trigger->isTrigger = true;
    far->gameObject->layer = 8;
    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"everything", Physics::kAllLayers, QueryTriggerInteraction::Default, {"Near", "Trigger", "Far"}},
        {"no triggers", Physics::kAllLayers, QueryTriggerInteraction::Ignore, {"Near", "Far"}},
        {"layer 8 only", 1 << 8, QueryTriggerInteraction::Default, {"Far"}},
        {"without layer 8", ~(1 << 8), QueryTriggerInteraction::Collide, {"Near", "Trigger"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(Physics::RaycastAll({10, 0, 0}, {-1, 0, 0}, 20, c.mask, c.triggers)), c.expected);
        EXPECT_EQ(Names(Physics::BoxCastAll({10, 0, 0}, {0.06f, 0.06f, 0.06f}, {-1, 0, 0}, Quat::Identity(), 20, c.mask,
                                            c.triggers)),
                  c.expected);
    }
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Names(Physics::RaycastAll({10, 0, 0}, {-1, 0, 0}, 20)), (std::vector<std::string>{"Near", "Far"}));
    Physics::queriesHitTriggers = true;

    // Moving, scaling and re-layering take effect for the very next query, no physics step needed.
    far->transform->SetPosition({5, 0, 0});
    far->gameObject->layer = 0;
    world().Find("Near")->transform.SetLocalScale({1, 1, 10});
    auto hits = Physics::BoxCastAll({10, 0, 0}, {0.06f, 0.06f, 0.06f}, {-1, 0, 0}, Quat::Identity(), 20, ~(1 << 8));
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Far", "Near", "Trigger"}));
    EXPECT_NEAR(hits[0].distance, 10 - 5 - kThick / 2 - 0.06f, 2e-3f);
    EXPECT_EQ(Names(Physics::RaycastAll({10, 0, 1.4f}, {-1, 0, 0}, 20)), (std::vector<std::string>{"Near"}))
        << "the scaled band is 3 units deep now";
}

// Every shape kind against a ray from +x and a sphere cast, with the distance to its surface.
TEST_F(PhysicsTest, EveryShapeKindAnswersCasts) {
    auto cube = std::make_shared<ColliderMesh>();
    cube->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                      {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    cube->indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                     2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    struct Case {
        const char* what;
        float surfaceX;  // where a ray along -x at y = z = 0 meets it
    };
    std::vector<Case> cases;
    auto make = [&](const char* name, float z) { return Object(name, {0, 0, z}); };
    make("box", 0)->AddComponent<BoxCollider>()->size = {2, 1, 1};
    cases.push_back({"box", 1});
    make("sphere", 10)->AddComponent<SphereCollider>()->radius = 0.75f;
    cases.push_back({"sphere", 0.75f});
    auto* cap = make("capsule", 20)->AddComponent<CapsuleCollider>();
    cap->direction = 0;
    cap->height = 3;
    cap->radius = 0.5f;
    cases.push_back({"capsule", 1.5f});
    auto* hull = make("hull", 30)->AddComponent<MeshCollider>();
    hull->convex = true;
    hull->sharedMesh = cube;
    hull->RefreshMesh();
    cases.push_back({"hull", 0.5f});
    auto* tris = make("triangles", 40)->AddComponent<MeshCollider>();
    tris->sharedMesh = cube;
    tris->RefreshMesh();
    cases.push_back({"triangles", 0.5f});
    auto* scaled = make("scaled", 50)->AddComponent<SphereCollider>();
    scaled->radius = 0.5f;
    scaled->center = {0.5f, 0, 0};
    scaled->transform->SetLocalScale({2, 2, 2});
    cases.push_back({"scaled", 2});

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Vec3 from{10, 0, 10.0f * static_cast<float>(i)};
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, {-1, 0, 0}, hit, 100));
        EXPECT_EQ(hit.collider->gameObject->name, c.what);
        EXPECT_NEAR(hit.distance, 10 - c.surfaceX, 0.02f);
        EXPECT_NEAR(hit.normal.x, 1, 0.02f);
        ASSERT_TRUE(Physics::SphereCast(from, 0.1f, {-1, 0, 0}, hit, 100));
        EXPECT_EQ(hit.collider->gameObject->name, c.what);
        EXPECT_NEAR(hit.distance, 10 - c.surfaceX - 0.1f, 0.02f);
        auto boxHits = Physics::BoxCastAll(from, {0.1f, 0.1f, 0.1f}, {-1, 0, 0}, Quat::Identity(), 100);
        ASSERT_EQ(boxHits.size(), 1u);
        EXPECT_NEAR(boxHits[0].distance, 10 - c.surfaceX - 0.1f, 0.03f);
        EXPECT_FALSE(Physics::Raycast(from, {1, 0, 0}, hit, 100)) << "nothing behind the caster";
        auto inside = Physics::OverlapSphere({c.surfaceX - 0.05f, 0, from.z}, 0.1f);
        ASSERT_EQ(inside.size(), 1u);
        EXPECT_EQ(inside[0]->gameObject->name, c.what);
    }
    EXPECT_TRUE(Physics::OverlapSphere({5, 5, 5}, 0.5f).empty());
}

// A rotated band is met where its turned face is.
TEST_F(PhysicsTest, TurnedBoxesAreCastAgainstTheirTrueShape) {
    auto* band = Box("Turned", {0, 0, 0}, {2, 1, 0.02f});
    band->transform->SetEulerAngles({0, 45, 0});
    // A box sweeping along -z meets the diagonal face first where its corner pokes forward.
    auto hits = Physics::BoxCastAll({0, 0, 5}, {0.25f, 0.25f, 0.25f}, {0, 0, -1}, Quat::Identity(), 10);
    ASSERT_EQ(hits.size(), 1u);
    // The caster's front corner at x = -0.25 reaches the face (z = -x on it) first: z = 0.25,
    // plus half the band's thickness along the turned normal.
    EXPECT_NEAR(hits[0].distance, 5 - 0.25f - 0.25f - 0.01f * 1.41421f, 0.01f);
    EXPECT_GT(hits[0].normal.z, 0.5f);
    EXPECT_GT(hits[0].normal.x, 0.5f);
    // Turning the caster the same way makes the faces meet flat.
    hits = Physics::BoxCastAll({0, 0, 5}, {0.25f, 0.25f, 0.25f}, {0, 0, -1}, Quat::Euler(0, 45, 0), 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 5 - (0.25f + 0.01f) * 1.41421f, 0.01f);
}

}  // namespace

namespace {

// A closed box of triangles with half size `h`, a fresh copy each call (as each level load makes).
std::shared_ptr<ColliderMesh> BoxOfTriangles(float h) {
    auto m = std::make_shared<ColliderMesh>();
    m->vertices = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    m->indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                  2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3};
    return m;
}

}  // namespace

// Static colliders on the same triangles at the same scale share one tree, built once for the
// run wherever their copy of the triangles came from; another scale gets a tree of its own, and
// each collider meets casts and bodies at its own scale.
TEST_F(PhysicsTest, TriangleCollidersShareOneTreePerMeshAndScale) {
    constexpr float h = 0.625f;  // a size no other test builds, so the run's tree count starts here
    uint64_t built = detail::TriangleTreesBuilt();
    auto place = [&](const char* name, Vec3 at, Vec3 scale) {
        auto* c = Object(name, at)->AddComponent<MeshCollider>();
        c->sharedMesh = BoxOfTriangles(h);
        c->transform->SetLocalScale(scale);
        return c;
    };
    place("small", {0, 0, 0}, {1, 1, 1});
    place("small too", {0, 0, 5}, {1, 1, 1});
    Physics::SyncTransforms();
    EXPECT_EQ(detail::TriangleTreesBuilt() - built, 1u) << "one tree for both";
    place("large", {0, 0, 10}, {3, 2, 2});
    place("flat", {0, 0, 20}, {2, 0, 2});
    Physics::SyncTransforms();
    EXPECT_EQ(detail::TriangleTreesBuilt() - built, 3u) << "one more per other scale";

    struct Case {
        float z;
        float surfaceX;
    };
    for (Case c : {Case{0, h}, Case{5, h}, Case{10, 3 * h}}) {
        SCOPED_TRACE(c.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({10, 0, c.z}, {-1, 0, 0}, hit, 100));
        EXPECT_NEAR(hit.distance, 10 - c.surfaceX, 1e-3f);
        EXPECT_NEAR(hit.normal.x, 1, 1e-3f);
        ASSERT_TRUE(Physics::SphereCast({10, 0, c.z}, 0.1f, {-1, 0, 0}, hit, 100));
        EXPECT_NEAR(hit.distance, 10 - c.surfaceX - 0.1f, 0.02f);
        auto boxHits = Physics::BoxCastAll({10, 0, c.z}, {0.1f, 0.1f, 0.1f}, {-1, 0, 0}, Quat::Identity(), 100);
        ASSERT_EQ(boxHits.size(), 1u);
        EXPECT_NEAR(boxHits[0].distance, 10 - c.surfaceX - 0.1f, 0.03f);
        EXPECT_EQ(Physics::OverlapSphere({c.surfaceX - 0.05f, 0, c.z}, 0.1f).size(), 1u);
    }
    RaycastHit top;
    ASSERT_TRUE(Physics::Raycast({0.3f, 5, 20}, {0, -1, 0}, top, 100)) << "a flattened mesh still has a face";
    EXPECT_NEAR(top.point.y, 0, 1e-3f);

    // A ball dropped on the large one comes to rest on its top face, twice as high as unscaled.
    SphereCollider* ball = Ball("ball", {0, 4, 10}, 0.25f);
    ContactLog* log = ball->gameObject->AddComponent<ContactLog>();
    Frames(240);
    ASSERT_FALSE(log->collisions.empty());
    EXPECT_EQ(log->collisions.front().collider->gameObject->name, "large");
    EXPECT_NEAR(ball->transform->position().y, 2 * h + 0.25f, 0.03f);

    // The next level's copy of the same triangles finds its tree ready.
    for (const char* name : {"small", "small too", "large", "flat"}) world().Destroy(world().Find(name));
    Frames(1);
    place("again", {0, 0, 30}, {3, 2, 2});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 30}, {-1, 0, 0}, hit, 100));
    EXPECT_NEAR(hit.distance, 10 - 3 * h, 1e-3f);
    EXPECT_EQ(detail::TriangleTreesBuilt() - built, 3u);
}
