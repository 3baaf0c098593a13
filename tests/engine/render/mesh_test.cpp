// Procedural shapes: well-formed arrays, outward winding, closed surfaces with the right volume,
// and the band strip's tail bend.
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"

using namespace eng;

namespace {

double SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        v += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;
    }
    return v;
}

// Every edge, with vertices welded by position, is used once in each direction: the surface is
// closed and consistently wound.
std::string ClosedSurfaceProblem(const MeshData& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    auto id = [&](Vec3 p) {
        auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        return ids.emplace(key, static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            int a = id(m.positions[m.indices[i + k]]), b = id(m.positions[m.indices[i + (k + 1) % 3]]);
            if (a != b) ++edges[{a, b}];
        }
    for (auto& [e, n] : edges) {
        if (n != 1) return "an edge is used " + std::to_string(n) + " times the same way";
        if (!edges.count({e.second, e.first})) return "an edge has no neighbour (a hole)";
    }
    return {};
}

struct ShapeCase {
    const char* name;
    MeshData mesh;
    bool closed;
    double volume;  // expected, for closed shapes
    double tolerance;
};

std::vector<ShapeCase> Shapes() {
    BandStripShape arc;
    arc.length = 1, arc.width = 0.12f, arc.thickness = 0.03f, arc.arc = 90;
    BandStripShape curled = arc;
    curled.bend = 120;
    TubeShape rod;
    rod.points = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    rod.radius = 0.5f;
    rod.sides = 48;
    // A twisted three-strand rope bent through a curve, and a lock of hair closing to a point.
    TubeShape rope = rod;
    rope.points = {{0, 0, 0}, {0.3f, 1, 0}, {0, 2, 0.4f}, {-0.5f, 2.6f, 0.2f}};
    rope.radius = 0.1f;
    rope.lobes = 3;
    rope.lobeDepth = 0.3f;
    rope.twist = 540;
    rope.sides = 18;
    TubeShape lock;
    lock.points = {{0, 0, 0}, {0, 0.8f, 0.2f}, {0, 1.4f, 0.7f}};
    lock.radii = {0.12f, 0.08f, 0};
    lock.sides = 8;
    return {
        {"Box", Primitives::Box({1, 2, 3}), true, 6.0, 1e-5},
        {"Sphere", Primitives::Sphere(1, 48, 24), true, 4.0 / 3.0 * kPi, 0.02},
        {"Cylinder", Primitives::Cylinder(0.5f, 2, 40), true, kPi * 0.25 * 2, 0.01},
        {"Capsule", Primitives::Capsule(0.5f, 2, 32, 8), true, kPi * 0.25 + 4.0 / 3.0 * kPi * 0.125, 0.02},
        {"Torus", Primitives::Torus(1, 0.2f, 96, 16), true, 2 * kPi * kPi * 0.01, 0.03},
        {"BandStrip arc", Primitives::BandStrip(arc), true, 1 * 0.12 * 0.03, 0.02},
        {"BandStrip curled", Primitives::BandStrip(curled), true, 1 * 0.12 * 0.03, 0.03},
        {"Tube straight", Primitives::Tube(rod), true, kPi * 0.25 * 2, 0.01},
        {"Tube rope", Primitives::Tube(rope), true, 0, 0},
        {"Tube tapered", Primitives::Tube(lock), true, 0, 0},
        {"Plane", Primitives::Plane(4, 2, 5), false, 0, 0},
        {"Quad", Primitives::Quad(1, 2), false, 0, 0},
    };
}

}  // namespace

TEST(Primitives, EveryShapeIsWellFormedAndWoundOutward) {
    for (const ShapeCase& s : Shapes()) {
        SCOPED_TRACE(s.name);
        const MeshData& m = s.mesh;
        EXPECT_EQ(m.Validate(), "");
        ASSERT_GT(m.triangleCount(), 0u);
        for (const Vec3& n : m.normals) ASSERT_NEAR(n.Length(), 1.0f, 1e-4f);
        // (b - a) x (c - a) follows the vertex normals: the renderer culls by this.
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            Vec3 face = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            ASSERT_GT(Vec3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]), 0.0f) << "triangle " << i / 3;
        }
        if (s.closed) {
            EXPECT_EQ(ClosedSurfaceProblem(m), "");
            // A volume of 0 asks only that the surface encloses something, wound outward.
            if (s.volume > 0)
                EXPECT_NEAR(SignedVolume(m), s.volume, s.volume * s.tolerance);
            else
                EXPECT_GT(SignedVolume(m), 0.0);
        }
    }
}

TEST(Primitives, TorusNormalsPointAwayFromTheTubeCentre) {
    const float radius = 1.2f, thickness = 0.1f;
    MeshData m = Primitives::Torus(radius, thickness, 64, 12);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = m.positions[i];
        Vec3 ring = Vec3{p.x, 0, p.z}.Normalized() * radius;
        Vec3 out = p - ring;
        ASSERT_NEAR(out.Length(), thickness * 0.5f, 1e-4f);
        ASSERT_GT(Vec3::Dot(out.Normalized(), m.normals[i]), 0.999f);
    }
    BoundingBox b = m.ComputeBounds();
    EXPECT_NEAR(b.extents.x, radius + thickness * 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.y, thickness * 0.5f, 1e-4f);
}

TEST(Primitives, ATubeFollowsItsPointsRadiiAndRidges) {
    // A cone along y: the side leans back by the taper, and the tip closes with no cap.
    TubeShape cone;
    cone.points = {{0, 0, 0}, {0, 1, 0}};
    cone.radii = {0.5f, 0};
    cone.segments = 4;
    cone.sides = 16;
    MeshData m = Primitives::Tube(cone);
    EXPECT_TRUE(m.colors.empty()) << "a round tube has no shading of its own";
    for (size_t i = 0; i < 5u * 17u; ++i) {
        Vec3 p = m.positions[i];
        float along = 1.0f - p.y;  // the radius here, were the cone exact
        Vec3 out{p.x, 0, p.z};
        ASSERT_NEAR(out.Length(), 0.5f * along, 1e-4f);
        if (along < 1e-3f) continue;
        Vec3 expected = (out.Normalized() + Vec3{0, 0.5f, 0}).Normalized();
        ASSERT_GT(Vec3::Dot(m.normals[i], expected), 0.999f) << "vertex " << i;
    }
    // Three rings of quads, one of triangles meeting at the tip (its slivers dropped) and the
    // base cap; the tip has none.
    EXPECT_EQ(m.triangleCount(), 3u * 16u * 2u + 16u + 16u);
    EXPECT_EQ(ClosedSurfaceProblem(m), "");
    EXPECT_NEAR(SignedVolume(m), kPi * 0.25 / 3.0, 0.02);

    // Ridges: a rope's section swings between the full radius and the grooves, the grooves are
    // darker, and however many points and ridges, the triangles stay within rings x sides x 2
    // and two caps.
    TubeShape rope;
    rope.points = {{0, 0, 0}, {0, 1, 0}, {0.4f, 1.8f, 0}, {1, 2, 0}};
    rope.radius = 0.2f;
    rope.lobes = 3;
    rope.lobeDepth = 0.4f;
    rope.twist = 720;
    rope.segments = 30;
    rope.sides = 18;
    MeshData r = Primitives::Tube(rope);
    ASSERT_EQ(r.colors.size(), r.positions.size());
    float darkest = 1, lightest = 0;
    for (const Color& c : r.colors) darkest = std::min(darkest, c.r), lightest = std::max(lightest, c.r);
    EXPECT_LT(darkest, 0.7f);
    EXPECT_EQ(lightest, 1.0f);
    float nearest = 1, furthest = 0;
    for (size_t i = 0; i < 19; ++i) {  // the first ring, about the first point
        float d = r.positions[i].Length();
        nearest = std::min(nearest, d), furthest = std::max(furthest, d);
    }
    EXPECT_NEAR(furthest, 0.2f, 1e-3f);
    EXPECT_NEAR(nearest, 0.12f, 5e-3f);
    size_t rings = r.positions.size() / 19;  // caps add 2 x 20 more, less than a ring each
    EXPECT_LE(r.triangleCount(), (rings - 1) * 18u * 2u + 2u * 18u);
    EXPECT_LE(rings, 34u);
    BoundingBox box = r.ComputeBounds();
    EXPECT_NEAR(box.max().x, 1.0f, 0.25f);  // reaches the last point, give or take a radius
    EXPECT_NEAR(box.max().y, 2.0f, 0.25f);

    // Nothing to sweep along: no triangles, but valid arrays.
    TubeShape lone;
    lone.points = {{1, 1, 1}, {1, 1, 1}};
    EXPECT_EQ(Primitives::Tube(lone).triangleCount(), 0u);
    lone.points = {{0, 0, 0}, {std::nanf(""), 0, 0}, {0, 1, 0}};
    lone.radii = {-1, 0.2f, 1e9f};
    EXPECT_EQ(Primitives::Tube(lone).Validate(), "");
}

// The shadow map's stand-in for a primitive: a quarter or so of the triangles, an outline of the
// same size (its bounds within a tenth: a thin tube of four sides reaches a little further at its
// corners than one of eight), and none for shapes with nothing to spare.
PrimitiveShape Shape(PrimitiveType type, float radius, float thickness, int segments, int sides) {
    PrimitiveShape s;
    s.primitive = type;
    s.radius = radius;
    s.thickness = thickness;
    s.height = 2.4f;
    s.segments = segments;
    s.sides = sides;
    return s;
}

TEST(Primitives, AShadowStandInKeepsTheOutlineAtAFractionOfTheTriangles) {
    struct Case {
        const char* what;
        PrimitiveShape shape;
        double mostTriangles;  // of the original's
    };
    const Case cases[] = {
        {"band", Shape(PrimitiveType::Torus, 3.25f, 0.2f, 48, 8), 0.26},
        {"icing", Shape(PrimitiveType::Torus, 3.1f, 0.28f, 72, 0), 0.26},
        {"tier", Shape(PrimitiveType::Cylinder, 3.1f, 0, 40, 0), 0.51},
        {"cherry", Shape(PrimitiveType::Sphere, 0.5f, 0, 0, 0), 0.26},
        {"capsule", Shape(PrimitiveType::Capsule, 0.5f, 0, 0, 0), 0.26},
        {"rope",
         [] {
             PrimitiveShape s = Shape(PrimitiveType::Tube, 0.1f, 0, 24, 18);
             s.points = {{0, 0, 0}, {0, 0.5f, 0.1f}, {0, 1, 0}};
             s.lobes = 3;
             s.lobeDepth = 0.3f;
             s.twist = 360;
             return s;
         }(),
         0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Mesh> mesh = Mesh::Primitive(c.shape);
        ASSERT_NE(mesh->shadowStandIn, nullptr);
        const Mesh& standIn = *mesh->shadowStandIn;
        EXPECT_EQ(standIn.shadowStandIn, nullptr);
        EXPECT_TRUE(standIn.data().Validate().empty());
        EXPECT_LE(standIn.data().triangleCount(), mesh->data().triangleCount() * c.mostTriangles);
        Vec3 a = mesh->bounds().size(), b = standIn.bounds().size();
        EXPECT_NEAR(b.x, a.x, 0.1 * a.x);
        EXPECT_NEAR(b.y, a.y, 0.1 * a.y);
        EXPECT_NEAR(b.z, a.z, 0.1 * a.z);
        EXPECT_EQ(Mesh::Primitive(c.shape)->shadowStandIn, mesh->shadowStandIn) << "shared, like the mesh";
    }
    // A coarse ring, a box, a strip: drawn as they are.
    PrimitiveShape box, strip;
    box.primitive = PrimitiveType::Box;
    strip.primitive = PrimitiveType::BandStrip;
    for (const PrimitiveShape& s : {Shape(PrimitiveType::Torus, 1, 0.1f, 20, 6), box, strip})
        EXPECT_EQ(Mesh::Primitive(s)->shadowStandIn, nullptr) << s.Key();
}

TEST(Primitives, OutOfRangeNumbersStillMakeAValidMesh) {
    // Code may pass anything; the shapes clamp rather than emit garbage.
    for (const MeshData& m : {Primitives::Torus(1, 5, 2, 1), Primitives::Sphere(-1, 0, 0), Primitives::Capsule(1, 0.5f),
                              Primitives::Cylinder(0, 0, 1), Primitives::Box({0, 0, 0})}) {
        EXPECT_EQ(m.Validate(), "");
        for (const Vec3& p : m.positions) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

class MeshFilterTest : public RenderTest {};

TEST_F(MeshFilterTest, BendingCurlsTheTipFromSharedStepsAndLeavesTheRestingStripAlone) {
    Boot();
    PrimitiveShape strip;
    strip.primitive = PrimitiveType::BandStrip;
    strip.length = 1.5f;
    strip.width = 0.1f;
    strip.thickness = 0.02f;
    strip.arc = 40;
    strip.segments = 20;
    auto* a = world().Create("a")->AddComponent<MeshFilter>();
    auto* b = world().Create("b")->AddComponent<MeshFilter>();
    a->SetShape(strip);
    b->SetShape(strip);
    ASSERT_EQ(a->sharedMesh(), b->sharedMesh());  // one mesh per shape
    MeshData rest = a->meshData();

    a->SetBend(90);
    const MeshData& bent = a->meshData();
    ASSERT_EQ(bent.vertexCount(), rest.vertexCount());
    EXPECT_NE(a->sharedMesh(), b->sharedMesh());
    EXPECT_EQ(b->meshData().positions, rest.positions);
    // The root section stays where it was, the tip swings round.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(Vec3::Distance(bent.positions[i], rest.positions[i]), 0.0f, 1e-5f);
    size_t tip = 8 * 20;
    EXPECT_GT(Vec3::Distance(bent.positions[tip], rest.positions[tip]), 0.3f);

    EXPECT_EQ(ClosedSurfaceProblem(bent), "");

    // Bends are drawn from strips built once per whole degree and shared: a second piece bent
    // alike draws the same mesh, bending back finds the first one unchanged, fractions round to
    // the nearest step while bend() keeps the exact value, and back at 0 the piece draws the
    // strip every unbent piece shares.
    std::shared_ptr<Mesh> at90 = a->sharedMesh();
    uint64_t version = at90->version();
    for (int f = 1; f <= 30; ++f) a->SetBend(90.0f - static_cast<float>(f));
    b->SetBend(60.2f);
    EXPECT_EQ(b->bend(), 60.2f);
    EXPECT_EQ(a->sharedMesh(), b->sharedMesh());
    a->SetBend(89.6f);
    EXPECT_EQ(a->sharedMesh(), at90);
    EXPECT_EQ(at90->version(), version) << "never rebuilt";
    uint64_t seen = a->meshVersion();
    a->SetBend(89.9f);
    EXPECT_EQ(a->meshVersion(), seen) << "same step, nothing for a collider to refill";
    a->SetBend(0.2f);
    EXPECT_EQ(a->meshData().positions, rest.positions);
    EXPECT_NE(a->meshVersion(), seen);
}

TEST_F(MeshFilterTest, ContentDescribesThePrimitiveAndBadNumbersNameTheirPath) {
    Boot();
    ASSERT_TRUE(Load("Ring", R"({"objects": [{"name": "Ring", "components": [
        {"type": "MeshFilter", "primitive": "Torus", "radius": 1, "thickness": 0.12, "segments": 40}]}]})"));
    auto* f = world().Find("Ring")->GetComponent<MeshFilter>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->shape.primitive, PrimitiveType::Torus);
    EXPECT_NEAR(f->sharedMesh()->bounds().extents.x, 1.06f, 1e-4f);
    EXPECT_EQ(f->meshData().vertexCount(), 41u * 11u);

    log::SetCapture(true);
    struct Bad {
        const char* component;
        const char* message;
    } bad[] = {
        {R"({"type": "MeshFilter", "primitive": "Torus", "radius": -1})",
         "$.objects[0].components[0].radius: must be above 0"},
        {R"({"type": "MeshFilter", "primitive": "Donut"})",
         "$.objects[0].components[0].primitive: unknown value \"Donut\""},
        {R"({"type": "MeshFilter", "primitive": "Sphere", "segments": 2})",
         "$.objects[0].components[0].segments: must be 0"},
    };
    for (const Bad& b : bad) {
        log::ClearCaptured();
        EXPECT_FALSE(Load("Bad", std::string(R"({"objects": [{"name": "X", "components": [)") + b.component + "]}]}"));
        EXPECT_TRUE(log::CapturedContains(std::string("scenes/Bad.json: ") + b.message)) << b.component;
    }
    log::SetCapture(false);
}
