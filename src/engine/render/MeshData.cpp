#include "engine/render/MeshData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"

namespace eng {

void MeshData::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

// Starts from the first vertex, not from zero, so a mesh away from the origin does not get a box
// stretched to reach it: x values from 2 to 6 give centre 4 and extent 2. Vertices no triangle
// uses count as well.
BoundingBox MeshData::ComputeBounds() const {
    if (positions.empty()) return {};
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return BoundingBox::FromMinMax(lo, hi);
}

// Reports the first disagreement found. The sizes are compared before the indices, so an index in
// range of the positions is then in range of the normals and uvs too. An empty mesh passes.
std::string MeshData::Validate() const {
    size_t n = positions.size();
    if (normals.size() != n) return fmt::format("{} normals for {} positions", normals.size(), n);
    if (uvs.size() != n) return fmt::format("{} uvs for {} positions", uvs.size(), n);
    if (!colors.empty() && colors.size() != n) return fmt::format("{} colours for {} positions", colors.size(), n);
    if (indices.size() % 3 != 0) return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n) return fmt::format("index {} is {}, past the {} vertices", i, indices[i], n);
    return {};
}

namespace {

// Uniform Catmull-Rom between p1 and p2 at t in [0, 1]: points and radii alike.
template <class T>
T CatmullRom(T p0, T p1, T p2, T p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Appends vertices and triangles; every triangle is turned to face the way its vertex normals
// point, and slivers with no area are dropped (poles, zero-length capsule bodies).
struct Builder {
    MeshData& m;
    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        Vec3 face = Vec3::Cross(pb - pa, pc - pa);
        float scale = std::max({(pb - pa).SqrLength(), (pc - pa).SqrLength(), 1e-20f});
        if (face.SqrLength() < scale * scale * 1e-10f) return;
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (Vec3::Dot(face, n) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Two triangles over the quad a-b-c-d (in order around it).
    void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A (nu + 1) x (nv + 1) grid of vertices from f(i, j), joined into quads.
    template <class F>
    void Grid(int nu, int nv, F&& f) {
        uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) f(i, j);
        auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (nu + 1) + i); };
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) QuadFace(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
};

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
// NaN and both infinities become the lower bound, so positive infinity gives the smallest size,
// not a huge one.
float AtLeast(float v, float lo) { return std::isfinite(v) ? std::max(v, lo) : lo; }
// Smallest size given to dimensions that must not be zero; it also keeps divisions by a length or
// height finite.
constexpr float kTiny = 1e-4f;

// Unit direction in the xz plane: 0 is +x and a quarter turn is +z.
Vec3 RingDir(float radians) { return {std::cos(radians), 0.0f, std::sin(radians)}; }

}  // namespace

namespace Primitives {

// Each face gets its own four vertices, 24 in all, so normals stay flat at the edges. A size of 0
// on one axis is allowed: the four sides collapse and are dropped, leaving two faces back to back.
MeshData Box(Vec3 size) {
    MeshData m;
    Builder b{m};
    Vec3 h = {AtLeast(size.x, 0) * 0.5f, AtLeast(size.y, 0) * 0.5f, AtLeast(size.z, 0) * 0.5f};
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // Any axis not parallel to n will do for u; y serves except on the top and bottom faces,
        // where it would make the cross product zero.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = Vec3::Cross(n, u);
        auto corner = [&](float su, float sv) { return Vec3::Scale(n + u * su + v * sv, h); };
        uint32_t a = b.Add(corner(-1, -1), n, {0, 0});
        uint32_t c1 = b.Add(corner(1, -1), n, {1, 0});
        uint32_t c2 = b.Add(corner(1, 1), n, {1, 1});
        uint32_t c3 = b.Add(corner(-1, 1), n, {0, 1});
        b.QuadFace(a, c1, c2, c3);
    }
    return m;
}

MeshData Sphere(float radius, int segments, int rings) {
    MeshData m;
    Builder b{m};
    radius = AtLeast(radius, kTiny);
    segments = Clamp(segments, 3, 512);
    rings = Clamp(rings, 2, 256);
    b.Grid(segments, rings, [&](int i, int j) {
        float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float theta = kPi * static_cast<float>(j) / static_cast<float>(rings);
        Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        b.Add(n * radius, n,
              {static_cast<float>(i) / static_cast<float>(segments),
               1.0f - static_cast<float>(j) / static_cast<float>(rings)});
    });
    return m;
}

// The side and the caps share no vertices, since their normals differ at the rim. With 40 segments
// that is 82 vertices for the side and 42 for each cap.
MeshData Cylinder(float radius, float height, int segments) {
    MeshData m;
    Builder b{m};
    radius = AtLeast(radius, kTiny);
    float hh = AtLeast(height, kTiny) * 0.5f;
    segments = Clamp(segments, 3, 512);
    b.Grid(segments, 1, [&](int i, int j) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        Vec3 n = RingDir(2.0f * kPi * u);
        b.Add(n * radius + Vec3{0, j == 0 ? hh : -hh, 0}, n, {u, j == 0 ? 1.0f : 0.0f});
    });
    for (float side : {1.0f, -1.0f}) {
        Vec3 n{0, side, 0};
        uint32_t centre = b.Add({0, side * hh, 0}, n, {0.5f, 0.5f});
        // Taken after the centre is added, so the fan below starts at the first rim vertex. The
        // rim has segments + 1 vertices, which keeps first + i + 1 in range on the last turn.
        uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int i = 0; i <= segments; ++i) {
            Vec3 d = RingDir(2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments));
            b.Add(d * radius + Vec3{0, side * hh, 0}, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int i = 0; i < segments; ++i) b.Tri(centre, first + i, first + i + 1);
    }
    return m;
}

MeshData Capsule(float radius, float height, int segments, int rings) {
    MeshData m;
    Builder b{m};
    radius = AtLeast(radius, kTiny);
    // Half the length of the straight part. Radius 0.5 and height 2 give 0.5; a height below twice
    // the radius gives 0 and the shape becomes a sphere.
    float body = std::max(0.0f, AtLeast(height, 0) - 2.0f * radius) * 0.5f;
    segments = Clamp(segments, 3, 512);
    rings = Clamp(rings, 1, 128);
    // Rows 0..rings are the top cap down to its equator, rows rings+1 .. 2*rings+1 the bottom
    // cap from its equator down; the quads between the two equators are the body.
    int rows = 2 * rings + 1;
    // The real end-to-end height, which can exceed the one asked for. Dividing by it makes the v
    // coordinate run from 0 at the bottom tip to 1 at the top.
    float total = 2.0f * radius + 2.0f * body;
    b.Grid(segments, rows, [&](int i, int j) {
        // Both equator rows have the same angle and normals but are shifted apart by the body.
        // When the body is 0 they coincide, and Tri drops the triangles between them.
        bool top = j <= rings;
        float theta = top ? 0.5f * kPi * static_cast<float>(j) / static_cast<float>(rings)
                          : 0.5f * kPi + 0.5f * kPi * static_cast<float>(j - rings - 1) / static_cast<float>(rings);
        float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        Vec3 p = n * radius + Vec3{0, top ? body : -body, 0};
        b.Add(p, n, {static_cast<float>(i) / static_cast<float>(segments), 0.5f + p.y / total});
    });
    return m;
}

MeshData Torus(float radius, float thickness, int segments, int sides) {
    MeshData m;
    Builder b{m};
    radius = AtLeast(radius, kTiny);
    // A tube wider than the ring would turn inside out through the middle.
    float tube = std::min(AtLeast(thickness, kTiny) * 0.5f, radius * 0.999f);
    segments = Clamp(segments, 3, 1024);
    sides = Clamp(sides, 3, 256);
    // u goes around the ring and v around the tube, starting at its outermost point. Radius 1 and
    // thickness 0.1 reach from 0.95 to 1.05 out from the axis.
    b.Grid(segments, sides, [&](int i, int j) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        float v = static_cast<float>(j) / static_cast<float>(sides);
        Vec3 ring = RingDir(2.0f * kPi * u);
        float psi = 2.0f * kPi * v;
        Vec3 n = ring * std::cos(psi) + Vec3{0, std::sin(psi), 0};
        b.Add(ring * radius + n * tube, n, {u, v});
    });
    return m;
}

// Vertices number (subdivisions + 1) squared, so 10 cells per side make 121 vertices and 200
// triangles.
MeshData Plane(float width, float length, int subdivisions) {
    MeshData m;
    Builder b{m};
    width = AtLeast(width, kTiny);
    length = AtLeast(length, kTiny);
    subdivisions = Clamp(subdivisions, 1, 256);
    b.Grid(subdivisions, subdivisions, [&](int i, int j) {
        float u = static_cast<float>(i) / static_cast<float>(subdivisions);
        float v = static_cast<float>(j) / static_cast<float>(subdivisions);
        b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * length}, {0, 1, 0}, {u, v});
    });
    return m;
}

MeshData Quad(float width, float height) {
    MeshData m;
    Builder b{m};
    float hw = AtLeast(width, kTiny) * 0.5f, hh = AtLeast(height, kTiny) * 0.5f;
    Vec3 n{0, 0, -1};
    uint32_t a = b.Add({-hw, -hh, 0}, n, {0, 0});
    uint32_t c1 = b.Add({hw, -hh, 0}, n, {1, 0});
    uint32_t c2 = b.Add({hw, hh, 0}, n, {1, 1});
    uint32_t c3 = b.Add({-hw, hh, 0}, n, {0, 1});
    b.QuadFace(a, c1, c2, c3);
    return m;
}

MeshData RoundedBox(Vec3 size, float bevel, int segments) {
    MeshData m;
    Builder b{m};
    Vec3 h = {AtLeast(size.x, 0) * 0.5f, AtLeast(size.y, 0) * 0.5f, AtLeast(size.z, 0) * 0.5f};
    float r = std::min({AtLeast(bevel, 0), h.x, h.y, h.z});
    int k = Clamp(segments, 1, 16);
    Vec3 inner = h - Vec3{r, r, r};
    // Where the samples of one face lie along an axis of half size `half`: the flat middle and,
    // at each end, half of the rounding (the neighbouring face draws the other half). A face
    // point at (half - r) + r tan(phi) lands, once pushed onto the rounding, at the angle phi:
    // the steps are even in angle, so the highlight runs smoothly round the edge.
    auto sample = [&](float half, int i) {
        float flat = half - r;
        if (i <= k) return -(flat + r * std::tan(0.25f * kPi * static_cast<float>(k - i) / static_cast<float>(k)));
        return flat + r * std::tan(0.25f * kPi * static_cast<float>(i - k - 1) / static_cast<float>(k));
    };
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    int n = 2 * k + 1;  // quads along each side of a face
    for (Vec3 face : normals) {
        Vec3 u = std::fabs(face.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = Vec3::Cross(face, u);
        float hu = Vec3::Dot(Vec3{std::fabs(u.x), std::fabs(u.y), std::fabs(u.z)}, h);
        float hv = Vec3::Dot(Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}, h);
        float hn = Vec3::Dot(Vec3{std::fabs(face.x), std::fabs(face.y), std::fabs(face.z)}, h);
        b.Grid(n, n, [&](int i, int j) {
            float a = sample(hu, i), c = sample(hv, j);
            Vec3 p = face * hn + u * a + v * c;
            Vec3 q{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                   std::clamp(p.z, -inner.z, inner.z)};
            Vec3 out = p - q;
            float len = out.Length();
            Vec3 dir = len > 1e-7f ? out * (1.0f / len) : face;
            b.Add(q + dir * r, dir, {hu > 0 ? 0.5f + a / (2 * hu) : 0.5f, hv > 0 ? 0.5f + c / (2 * hv) : 0.5f});
        });
    }
    return m;
}

namespace {

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

double SignedArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross2(p[i], p[(i + 1) % p.size()]);
    return a * 0.5;
}

// Triangles over a simple polygon (counter-clockwise) by clipping ears; `out` takes index
// triples into `p`. A polygon that is not quite simple still ends: when no ear is left the
// most convex corner goes.
void Triangulate(const std::vector<Vec2>& p, std::vector<uint32_t>& out) {
    std::vector<uint32_t> left(p.size());
    for (size_t i = 0; i < p.size(); ++i) left[i] = static_cast<uint32_t>(i);
    // A corner inside the ear, or on the new side a-c it would cut, spoils it: a side running
    // through a corner that lies straight between two others (where a knob leaves a flat edge)
    // would leave a crack there. Corners on the outline's own sides a-b and b-c do not.
    auto inside = [](Vec2 x, Vec2 a, Vec2 b, Vec2 c) {
        if (Cross2(b - a, x - a) > 0 && Cross2(c - b, x - b) > 0 && Cross2(a - c, x - c) > 0) return true;
        Vec2 ac = c - a, ax = x - a;
        float len2 = Vec2::Dot(ac, ac), along = Vec2::Dot(ax, ac);
        return std::fabs(Cross2(ac, ax)) <= 1e-6f * len2 && along > 0 && along < len2;
    };
    while (left.size() > 3) {
        size_t n = left.size(), best = n;
        float bestTurn = -1e30f;
        for (size_t i = 0; i < n && best == n; ++i) {
            Vec2 a = p[left[(i + n - 1) % n]], b = p[left[i]], c = p[left[(i + 1) % n]];
            float turn = Cross2(b - a, c - b);
            if (turn <= 0) continue;
            bool ear = true;
            for (size_t j = 0; j < n && ear; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (inside(p[left[j]], a, b, c)) ear = false;
            }
            if (ear) best = i;
        }
        if (best == n)
            for (size_t i = 0; i < n; ++i) {
                Vec2 a = p[left[(i + n - 1) % n]], b = p[left[i]], c = p[left[(i + 1) % n]];
                if (float turn = Cross2(b - a, c - b); turn > bestTurn) bestTurn = turn, best = i;
            }
        out.insert(out.end(), {left[(best + n - 1) % n], left[best], left[(best + 1) % n]});
        left.erase(left.begin() + static_cast<long>(best));
    }
    if (left.size() == 3) out.insert(out.end(), left.begin(), left.end());
}

}  // namespace

std::vector<Vec2> JigsawOutline(float width, float height, const int edges[4], int segments) {
    float w = AtLeast(width, kTiny), h = AtLeast(height, kTiny);
    // One knob as four cubic curves, in units of the piece's smaller side: along the edge from
    // its middle, and out from it. A narrow neck and a round head wider than the neck, so the
    // pieces hook into each other.
    static const Vec2 kKnob[4][4] = {
        {{-0.16f, 0.0f}, {-0.10f, 0.0f}, {-0.06f, 0.06f}, {-0.10f, 0.13f}},
        {{-0.10f, 0.13f}, {-0.16f, 0.24f}, {-0.10f, 0.33f}, {0.0f, 0.33f}},
        {{0.0f, 0.33f}, {0.10f, 0.33f}, {0.16f, 0.24f}, {0.10f, 0.13f}},
        {{0.10f, 0.13f}, {0.06f, 0.06f}, {0.10f, 0.0f}, {0.16f, 0.0f}},
    };
    int per = std::max(2, Clamp(segments, 4, 256) / 4);
    float unit = std::min(w, h);
    const Vec2 corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    // Counter-clockwise from the lower left: bottom, right, top, left.
    const int kind[4] = {edges[2], edges[1], edges[0], edges[3]};
    std::vector<Vec2> out;
    for (int e = 0; e < 4; ++e) {
        Vec2 a = corners[e], c = corners[(e + 1) % 4];
        Vec2 along = (c - a).Normalized();
        Vec2 outward{along.y, -along.x};
        out.push_back(a);
        int sign = kind[e] > 0 ? 1 : kind[e] < 0 ? -1 : 0;
        if (sign == 0) continue;
        Vec2 mid = (a + c) * 0.5f;
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i < per; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(per), u = 1 - t;
                const Vec2* k = kKnob[q];
                Vec2 p = k[0] * (u * u * u) + k[1] * (3 * u * u * t) + k[2] * (3 * u * t * t) + k[3] * (t * t * t);
                out.push_back(mid + along * (p.x * unit) + outward * (p.y * unit * static_cast<float>(sign)));
            }
        out.push_back(mid + along * (kKnob[3][3].x * unit));
    }
    return out;
}

MeshData Extrusion(const ExtrusionShape& s) {
    MeshData m;
    Builder b{m};
    // The outline without repeated points, counter-clockwise.
    std::vector<Vec2> pts;
    for (Vec2 p : s.outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || (p - pts.back()).Length() > 1e-6f) pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).Length() <= 1e-6f) pts.pop_back();
    if (pts.size() < 3 || std::fabs(SignedArea(pts)) < 1e-12) return m;
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    size_t n = pts.size();

    float depth = AtLeast(s.depth, kTiny);
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    // A rounding deeper than half the piece, or wider than a fifth of its smaller side, would
    // turn the outline inside out where it narrows.
    float r = std::min({AtLeast(s.bevel, 0), depth * 0.5f, 0.2f * std::min(hi.x - lo.x, hi.y - lo.y)});
    int k = r > 0 ? Clamp(s.bevelSegments, 1, 16) : 0;
    Vec2 origin = s.pictureSize.x > 0 && s.pictureSize.y > 0 ? s.pictureOrigin : lo;
    Vec2 span = s.pictureSize.x > 0 && s.pictureSize.y > 0 ? s.pictureSize : hi - lo;
    auto uv = [&](Vec2 p) {
        return Vec2{span.x > 0 ? (p.x - origin.x) / span.x : 0.5f, span.y > 0 ? (p.y - origin.y) / span.y : 0.5f};
    };

    // Each corner's outward normals (one for a smooth turn, the two edges' own for a sharp one,
    // so a corner of a piece stays crisp) and the way it moves when the outline shrinks by 1.
    struct Corner {
        Vec2 in, out;  // outward normals of the edge arriving and the edge leaving
        Vec2 shrink;   // inward, lengthened so both edges move by 1
        bool sharp;
    };
    std::vector<Corner> corners(n);
    auto normalOf = [](Vec2 a, Vec2 c) {
        Vec2 d = c - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        return len > 0 ? Vec2{d.y / len, -d.x / len} : Vec2{0, 0};
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 nin = normalOf(pts[(i + n - 1) % n], pts[i]), nout = normalOf(pts[i], pts[(i + 1) % n]);
        Vec2 mid = nin + nout;
        float len = std::sqrt(mid.x * mid.x + mid.y * mid.y);
        mid = len > 1e-6f ? mid * (1.0f / len) : nin;
        float cosHalf = std::max(0.5f, mid.x * nin.x + mid.y * nin.y);
        // Turns sharper than about 35 degrees keep a crease.
        corners[i] = {nin, nout, mid * (-1.0f / cosHalf), nin.x * nout.x + nin.y * nout.y < 0.82f};
        if (!corners[i].sharp) corners[i].in = corners[i].out = mid;
    }
    // A rounding deeper than a narrow neck of the outline is wide would fold the faces over
    // themselves there: it is made shallower until the shrunk outline is simple again.
    auto simpleAt = [&](float inset) {
        std::vector<Vec2> q(n);
        for (size_t i = 0; i < n; ++i) q[i] = pts[i] + corners[i].shrink * inset;
        if (SignedArea(q) <= 0) return false;
        // Sides that are not neighbours may not cross, touch or overlap (a neck shrunk past its
        // width folds into sides lying on each other rather than crossing).
        const float eps = 1e-7f * (Vec2::Dot(hi - lo, hi - lo) + 1e-12f);
        auto side = [&](Vec2 a, Vec2 b, Vec2 c) {
            float v = Cross2(b - a, c - a);
            return v > eps ? 1 : v < -eps ? -1 : 0;
        };
        auto within = [](Vec2 a, Vec2 b, Vec2 x) {
            return std::min(a.x, b.x) <= x.x && x.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= x.y &&
                   x.y <= std::max(a.y, b.y);
        };
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1) continue;  // neighbours across the start
                Vec2 a = q[i], b = q[(i + 1) % n], c = q[j], d = q[(j + 1) % n];
                int d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
                if (d1 * d2 < 0 && d3 * d4 < 0) return false;
                if ((d1 == 0 && within(a, b, c)) || (d2 == 0 && within(a, b, d)) || (d3 == 0 && within(c, d, a)) ||
                    (d4 == 0 && within(c, d, b)))
                    return false;
            }
        return true;
    };
    while (r > 0 && !simpleAt(r)) r = r > 1e-3f ? r * 0.5f : 0;
    if (r == 0) k = 0;

    // Rings of the rim from the front face round to the back: (inset, z, how far the normal
    // turns from facing front (0) to facing out (1) to facing back (2)).
    struct Ring {
        float inset, z, turn;
    };
    std::vector<Ring> rings;
    float front = -depth * 0.5f, back = depth * 0.5f;
    if (k == 0) {
        rings = {{0, front, 1}, {0, back, 1}};
    } else {
        for (int j = 0; j <= k; ++j) {
            float t = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(k);
            rings.push_back({r * (1 - std::sin(t)), front + r * (1 - std::cos(t)), static_cast<float>(j) / k});
        }
        for (int j = k; j >= 0; --j) {
            float t = 0.5f * kPi * static_cast<float>(j) / static_cast<float>(k);
            rings.push_back({r * (1 - std::sin(t)), back - r * (1 - std::cos(t)), 2 - static_cast<float>(j) / k});
        }
    }
    auto ringNormal = [](Vec2 side, float turn) {
        float a = 0.5f * kPi * turn;
        Vec3 nrm{side.x * std::sin(a), side.y * std::sin(a), -std::cos(a)};
        return nrm.Normalized();
    };
    // Per ring, two vertices per corner (the arriving and the leaving normal), so each edge of
    // the outline is a strip of its own and sharp corners keep their crease.
    size_t perRing = 2 * n;
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const Ring& ring : rings)
        for (size_t i = 0; i < n; ++i) {
            Vec2 p = pts[i] + corners[i].shrink * ring.inset;
            b.Add({p.x, p.y, ring.z}, ringNormal(corners[i].in, ring.turn), uv(p));
            b.Add({p.x, p.y, ring.z}, ringNormal(corners[i].out, ring.turn), uv(p));
        }
    for (size_t j = 0; j + 1 < rings.size(); ++j) {
        uint32_t a = base + static_cast<uint32_t>(j * perRing), c = a + static_cast<uint32_t>(perRing);
        for (size_t i = 0; i < n; ++i) {
            uint32_t from = static_cast<uint32_t>(2 * i + 1), to = static_cast<uint32_t>(2 * ((i + 1) % n));
            b.QuadFace(a + from, a + to, c + to, c + from);
        }
    }
    // The faces, over the outline shrunk by the rounding.
    std::vector<Vec2> face(n);
    for (size_t i = 0; i < n; ++i) face[i] = pts[i] + corners[i].shrink * r;
    std::vector<uint32_t> tris;
    Triangulate(face, tris);
    for (float z : {front, back}) {
        Vec3 nrm{0, 0, z < 0 ? -1.0f : 1.0f};
        uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (Vec2 p : face) b.Add({p.x, p.y, z}, nrm, uv(p));
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            b.Tri(first + tris[t], first + tris[t + 1], first + tris[t + 2]);
    }
    return m;
}

MeshData BandStrip(const BandStripShape& shape) {
    MeshData m;
    BandStrip(shape, m);
    return m;
}

void BandStrip(const BandStripShape& s, MeshData& m) {
    m.Clear();
    Builder b{m};
    int n = Clamp(s.segments, 1, 512);
    float len = AtLeast(s.length, kTiny);
    float hw = AtLeast(s.width, kTiny) * 0.5f;
    float ht = AtLeast(s.thickness, kTiny) * 0.5f;
    float arc = std::isfinite(s.arc) ? s.arc * kDeg2Rad : 0.0f;
    float bend = std::isfinite(s.bend) ? s.bend * kDeg2Rad : 0.0f;
    // Heading at fraction t of the length: the resting arc turns evenly, the curl grows with t
    // so the root stays put and the tip rolls up like a tail.
    auto heading = [&](float t, float curl) { return arc * t + curl * t * t; };
    auto dir = [](float a) { return Vec3{std::cos(a), 0.0f, std::sin(a)}; };
    // Centre on the middle of the resting strip, so bending never moves the piece as a whole.
    // The resting strip is a circular arc (or a straight line), whose midpoint is closed-form.
    float step = len / static_cast<float>(n);
    Vec3 mid = std::fabs(arc) < 1e-5f ? Vec3{len * 0.5f, 0, 0}
                                      : Vec3{std::sin(arc * 0.5f), 0.0f, 1.0f - std::cos(arc * 0.5f)} * (len / arc);
    Vec3 c = mid * -1.0f;
    Vec3 up{0, 1, 0};
    uint32_t first = 0;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        Vec3 d = dir(heading(t, bend));
        Vec3 side{-d.z, 0.0f, d.x};
        uint32_t base = static_cast<uint32_t>(m.positions.size());
        if (i == 0) first = base;
        // Four faces around the section, each with its own flat normal.
        b.Add(c + side * ht - up * hw, side, {t, 0});
        b.Add(c + side * ht + up * hw, side, {t, 1});
        b.Add(c - side * ht - up * hw, -side, {t, 0});
        b.Add(c - side * ht + up * hw, -side, {t, 1});
        b.Add(c - side * ht + up * hw, up, {t, 0});
        b.Add(c + side * ht + up * hw, up, {t, 1});
        b.Add(c - side * ht - up * hw, -up, {t, 0});
        b.Add(c + side * ht - up * hw, -up, {t, 1});
        if (i > 0) {
            uint32_t prev = base - 8;
            for (uint32_t f = 0; f < 8; f += 2) b.QuadFace(prev + f, prev + f + 1, base + f + 1, base + f);
        }
        if (i < n) {
            float tm = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            c += dir(heading(tm, bend)) * step;
        }
    }
    // End caps.
    for (int end = 0; end < 2; ++end) {
        uint32_t ring = end == 0 ? first : static_cast<uint32_t>(m.positions.size()) - 8;
        Vec3 d = end == 0 ? dir(heading(0, bend)) * -1.0f : dir(heading(1, bend));
        Vec3 p0 = m.positions[ring + 0], p1 = m.positions[ring + 1], p2 = m.positions[ring + 3],
             p3 = m.positions[ring + 2];
        uint32_t a = b.Add(p0, d, {0, 0});
        uint32_t a1 = b.Add(p1, d, {1, 0});
        uint32_t a2 = b.Add(p2, d, {1, 1});
        uint32_t a3 = b.Add(p3, d, {0, 1});
        b.QuadFace(a, a1, a2, a3);
    }
}

MeshData Tube(const TubeShape& shape) {
    MeshData m;
    Builder b{m};
    // The points the curve passes, finite and apart (a repeated point has no direction), each
    // with its radius.
    std::vector<Vec3> pts;
    std::vector<float> rad;
    bool ownRadii = shape.radii.size() == shape.points.size();
    for (size_t i = 0; i < shape.points.size() && pts.size() < 256; ++i) {
        Vec3 p = shape.points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        float r = ownRadii ? shape.radii[i] : shape.radius;
        r = std::isfinite(r) ? std::clamp(r, 0.0f, 1e4f) : 0.0f;
        if (!pts.empty() && Vec3::Distance(pts.back(), p) < kTiny) {
            rad.back() = std::max(rad.back(), r);
            continue;
        }
        pts.push_back(p);
        rad.push_back(r);
    }
    if (pts.size() < 2) return m;
    const int spans = static_cast<int>(pts.size()) - 1;
    const int sides = Clamp(shape.sides, 3, 256);
    // At least two vertices to a lobe, or the ridges alias into noise.
    const int lobes = Clamp(shape.lobes, 0, sides / 2);
    const float depth = lobes > 0 && std::isfinite(shape.lobeDepth) ? std::clamp(shape.lobeDepth, 0.0f, 0.9f) : 0.0f;
    const int wanted = Clamp(shape.segments > 0 ? shape.segments : 8 * spans, spans, 1024);

    // Uniform Catmull-Rom through the points, the ends continued by reflection so the curve
    // leaves its first point and reaches its last one heading along their neighbours.
    auto at = [&](const auto& v, int i) {
        if (i < 0) return v[0] * 2.0f - v[1];
        if (i > spans) return v[spans] * 2.0f - v[spans - 1];
        return v[static_cast<size_t>(i)];
    };
    float chordTotal = 0;
    for (int i = 0; i < spans; ++i) chordTotal += Vec3::Distance(pts[i], pts[i + 1]);
    struct Sample {
        Vec3 p, t;
        float r, s;
    };
    std::vector<Sample> rings;
    rings.reserve(static_cast<size_t>(wanted + spans + 1));
    for (int i = 0; i < spans; ++i) {
        // Rings shared out by length, so a long span is as smooth as a short one.
        int n = std::max(1, static_cast<int>(std::lround(wanted * Vec3::Distance(pts[i], pts[i + 1]) / chordTotal)));
        Vec3 p0 = at(pts, i - 1), p1 = at(pts, i), p2 = at(pts, i + 1), p3 = at(pts, i + 2);
        float r0 = at(rad, i - 1), r1 = at(rad, i), r2 = at(rad, i + 1), r3 = at(rad, i + 2);
        for (int k = i == 0 ? 0 : 1; k <= n; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(n);
            Vec3 p = CatmullRom(p0, p1, p2, p3, t);
            float t2 = t * t;
            Vec3 d = ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * t) +
                      (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * t2)) *
                     0.5f;
            if (d.SqrLength() < 1e-12f) d = p2 - p1;
            float r = CatmullRom(r0, r1, r2, r3, t);
            // The eased radius may swing past its neighbours; it never goes below nothing or
            // above the larger of the two it runs between.
            r = std::clamp(r, 0.0f, std::max(r1, r2));
            rings.push_back({p, d.Normalized(), r, 0.0f});
        }
    }
    for (size_t k = 1; k < rings.size(); ++k) rings[k].s = rings[k - 1].s + Vec3::Distance(rings[k - 1].p, rings[k].p);
    const float total = std::max(rings.back().s, kTiny);
    const float twist = std::isfinite(shape.twist) ? shape.twist * kDeg2Rad : 0.0f;
    const bool shaded = depth > 0;

    // A frame carried along the curve without turning about it (parallel transport), so the
    // section twists only as much as `twist` says.
    Vec3 t0 = rings[0].t;
    Vec3 normal = Vec3::Cross(t0, std::fabs(t0.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}).Normalized();
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const size_t count = rings.size();
    for (size_t k = 0; k < count; ++k) {
        const Sample& ring = rings[k];
        Vec3 t = ring.t;
        Vec3 nk = normal - t * Vec3::Dot(normal, t);
        if (nk.SqrLength() < 1e-10f) nk = Vec3::Cross(t, std::fabs(t.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0});
        normal = nk.Normalized();
        Vec3 binormal = Vec3::Cross(t, normal);
        // How fast the radius and the twist change along the length, for the normals.
        size_t a = k > 0 ? k - 1 : k, c = k + 1 < count ? k + 1 : k;
        float ds = rings[c].s - rings[a].s;
        float slope = ds > kTiny ? (rings[c].r - rings[a].r) / ds : 0.0f;
        float turnRate = twist / total;
        float turn = twist * ring.s / total;
        for (int j = 0; j <= sides; ++j) {
            float theta = 2.0f * kPi * static_cast<float>(j % sides) / static_cast<float>(sides);
            float phi = theta + turn;
            Vec3 e = normal * std::cos(phi) + binormal * std::sin(phi);
            Vec3 across = normal * -std::sin(phi) + binormal * std::cos(phi);
            // The section's radius as a share of the ring's: 1 on a ridge, 1 - depth in a groove.
            float groove = 0.5f * (1.0f - std::cos(static_cast<float>(lobes) * theta));
            float f = 1.0f - depth * groove;
            float df = -depth * 0.5f * static_cast<float>(lobes) * std::sin(static_cast<float>(lobes) * theta);
            // The outward normal of the swept surface: its two tangents crossed, divided by the
            // radius so it stays defined where the tube closes to a point.
            Vec3 n = e - across * (df / f) - t * (slope * f - turnRate * ring.r * df);
            b.Add(ring.p + e * (ring.r * f), n.Normalized(),
                  {static_cast<float>(j) / static_cast<float>(sides), ring.s / total});
            if (shaded) {
                float v = 1.0f - 0.35f * groove;
                m.colors.push_back({v, v, v, 1});
            }
        }
    }
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    for (uint32_t k = 0; k + 1 < count; ++k)
        for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
            uint32_t a = base + k * row + j;
            b.QuadFace(a, a + 1, a + row + 1, a + row);
        }
    // Flat caps where the tube ends open.
    for (size_t end : {size_t{0}, count - 1}) {
        const Sample& ring = rings[end];
        if (ring.r < kTiny) continue;
        Vec3 n = end == 0 ? ring.t * -1.0f : ring.t;
        uint32_t first = base + static_cast<uint32_t>(end) * row;
        uint32_t centre = b.Add(ring.p, n, {0.5f, 0.5f});
        uint32_t rim = static_cast<uint32_t>(m.positions.size());
        for (uint32_t j = 0; j < row; ++j) {
            float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
            b.Add(m.positions[first + j], n, {0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
        }
        if (shaded) m.colors.resize(m.positions.size(), Color{1, 1, 1, 1});
        for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) b.Tri(centre, rim + j, rim + j + 1);
    }
    return m;
}

}  // namespace Primitives

// ---- Content description ----------------------------------------------------------------------

namespace {

// Numbers with a lower bound, checked as content is read so a bad value names its JSON path.
struct FloatAbove {
    // A reference to the shape's own field, so a value read through the wrapper lands in the
    // shape.
    float& value;
    float bound;
};
struct CountRef {
    int& value;
};
struct BevelStepsRef {
    int& value;
};

}  // namespace

template <>
struct FieldCodec<FloatAbove> {
    static void Read(const Json& j, FloatAbove& out, LoadContext& ctx, const std::string& path) {
        float v = ReadFloat(j, ctx, path);
        // Written as a negation so that NaN fails too. The bound itself is refused.
        if (!(v > out.bound)) ctx.Fail(path, fmt::format("must be above {}", out.bound));
        out.value = v;
    }
};
template <>
struct FieldCodec<CountRef> {
    static void Read(const Json& j, CountRef& out, LoadContext& ctx, const std::string& path) {
        int v = 0;
        FieldCodec<int>::Read(j, v, ctx, path);
        // Zero is let through as the mark for an automatic count, which Build and Strip resolve
        // later.
        if (v != 0 && (v < 3 || v > 512)) ctx.Fail(path, "must be 0 (automatic) or 3 .. 512");
        out.value = v;
    }
};

template <>
struct FieldCodec<BevelStepsRef> {
    static void Read(const Json& j, BevelStepsRef& out, LoadContext& ctx, const std::string& path) {
        int v = 0;
        FieldCodec<int>::Read(j, v, ctx, path);
        if (v < 0 || v > 16) ctx.Fail(path, "must be 0 (automatic) or 1 .. 16");
        out.value = v;
    }
};

void PrimitiveShape::Describe(Describer& d) {
    d.field("primitive", primitive);
    d.field("size", size);
    FloatAbove r{radius, 0}, h{height, 0}, t{thickness, 0}, w{width, 0}, l{length, 0};
    d.field("radius", r);
    d.field("height", h);
    d.field("thickness", t);
    d.field("width", w);
    d.field("length", l);
    d.field("arc", arc);
    d.field("bend", bend);
    CountRef sg{segments}, sd{sides};
    d.field("segments", sg);
    d.field("sides", sd);
    d.field("points", points);
    d.field("radii", radii);
    d.field("twist", twist);
    d.field("lobes", lobes);
    d.field("lobeDepth", lobeDepth);
    d.field("bevel", bevel);
    BevelStepsRef bs{bevelSegments};
    d.field("bevelSegments", bs);
    d.field("outline", outline);
    d.field("edges", edges);
    d.field("pictureOrigin", pictureOrigin);
    d.field("pictureSize", pictureSize);
    if (d.mode() == Describer::Mode::Read)
        if (std::string why = Check(); !why.empty()) d.FailHere(why);
}

std::string PrimitiveShape::Check() const {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    switch (primitive) {
        case PrimitiveType::Box:
            if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) return "a box needs a size of at least 0";
            break;
        case PrimitiveType::Torus:
            if (!positive(radius) || !positive(thickness)) return "a torus needs a radius and a thickness above 0";
            if (thickness >= 2 * radius) return "a torus needs a thickness below twice its radius";
            break;
        case PrimitiveType::BandStrip:
            if (!positive(length) || !positive(width) || !positive(thickness))
                return "a band strip needs a length, width and thickness above 0";
            break;
        case PrimitiveType::Sphere:
        case PrimitiveType::Cylinder:
        case PrimitiveType::Capsule:
            if (!positive(radius)) return "a radius above 0 is needed";
            break;
        case PrimitiveType::Tube:
            if (points.size() < 2) return "a tube needs at least two points";
            if (!radii.empty() && radii.size() != points.size()) return "a tube needs one radius per point";
            for (float r : radii)
                if (!(r >= 0)) return "a tube's radii must be at least 0";
            if (lobes < 0 || !(lobeDepth >= 0 && lobeDepth < 1))
                return "a tube needs lobes of at least 0, 0 <= lobeDepth < 1";
            break;
        case PrimitiveType::RoundedBox:
            if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) return "a rounded box needs a size of at least 0";
            if (!(bevel >= 0) || !std::isfinite(bevel)) return "a bevel of at least 0 is needed";
            break;
        case PrimitiveType::Extrusion: {
            if (!(bevel >= 0) || !std::isfinite(bevel)) return "a bevel of at least 0 is needed";
            if (!positive(thickness)) return "an extrusion needs a thickness (its depth) above 0";
            if (!(pictureSize.x >= 0 && pictureSize.y >= 0)) return "a picture size of at least 0 is needed";
            if (outline.empty() == edges.empty()) return "an extrusion needs either an outline or four edges";
            if (!edges.empty()) {
                if (edges.size() != 4) return "a jigsaw piece has four edges (top, right, bottom, left)";
                for (int e : edges)
                    if (e < -1 || e > 1) return "an edge is -1 (a socket), 0 (flat) or 1 (a knob)";
            } else {
                if (outline.size() < 3) return "an outline needs at least three points";
                for (Vec2 p : outline)
                    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "an outline point is not a number";
                if (std::fabs(Primitives::SignedArea(outline)) < 1e-9) return "the outline encloses nothing";
            }
            break;
        }
        default:
            break;
    }
    return {};
}

// Resolves an automatic count to 24, so callers comparing strips by these values see 0 and 24 as
// the same shape.
BandStripShape PrimitiveShape::Strip() const {
    BandStripShape s;
    s.length = length;
    s.width = width;
    s.thickness = thickness;
    s.arc = arc;
    s.bend = bend;
    s.segments = segments > 0 ? segments : 24;
    return s;
}

TubeShape PrimitiveShape::Tube() const {
    TubeShape t;
    t.points = points;
    t.radii = radii;
    t.radius = radius;
    t.twist = twist;
    t.lobes = lobes;
    t.lobeDepth = lobeDepth;
    t.segments = segments;
    t.sides = sides > 0 ? sides : 12;
    return t;
}

ExtrusionShape PrimitiveShape::Extruded() const {
    ExtrusionShape e;
    if (edges.size() == 4)
        e.outline = Primitives::JigsawOutline(width, height, edges.data(), segments > 0 ? segments : 20);
    else
        e.outline = outline;
    e.depth = thickness;
    e.bevel = bevel;
    e.bevelSegments = bevelSegments > 0 ? bevelSegments : 2;
    e.pictureOrigin = pictureOrigin;
    e.pictureSize = pictureSize;
    return e;
}

MeshData PrimitiveShape::Build() const {
    MeshData m;
    Build(m);
    return m;
}

void PrimitiveShape::Build(MeshData& out) const {
    auto count = [](int v, int automatic) { return v > 0 ? v : automatic; };
    switch (primitive) {
        case PrimitiveType::None:
            out.Clear();
            return;
        case PrimitiveType::Box:
            out = Primitives::Box(size);
            return;
        case PrimitiveType::Sphere:
            out = Primitives::Sphere(radius, count(segments, 48), count(sides, 24));
            return;
        case PrimitiveType::Cylinder:
            out = Primitives::Cylinder(radius, height, count(segments, 40));
            return;
        case PrimitiveType::Capsule:
            out = Primitives::Capsule(radius, height, count(segments, 32), count(sides, 8));
            return;
        case PrimitiveType::Torus:
            out = Primitives::Torus(radius, thickness, count(segments, 64), count(sides, 10));
            return;
        case PrimitiveType::Plane:
            out = Primitives::Plane(width, length, count(segments, 10));
            return;
        case PrimitiveType::Quad:
            out = Primitives::Quad(width, height);
            return;
        case PrimitiveType::BandStrip:
            Primitives::BandStrip(Strip(), out);
            return;
        case PrimitiveType::Tube:
            out = Primitives::Tube(Tube());
            return;
        case PrimitiveType::RoundedBox:
            out = Primitives::RoundedBox(size, bevel, count(bevelSegments, 2));
            return;
        case PrimitiveType::Extrusion:
            out = Primitives::Extrusion(Extruded());
            return;
    }
}

namespace {
// The mean width of a regular polygon of n corners on the unit circle (its perimeter over pi). A
// coarser polygon whose radius grows by the ratio of two of these casts, over all directions, a
// shadow as wide on average as the finer one.
float MeanWidth(int corners) {
    return 2.0f * static_cast<float>(corners) * std::sin(kPi / static_cast<float>(corners)) / kPi;
}
// Half as many, as long as at least `least` remain.
int Halved(int n, int least) { return n >= 2 * least ? n / 2 : n; }
}  // namespace

PrimitiveShape PrimitiveShape::ShadowStandIn() const {
    PrimitiveShape s = *this;
    auto resolved = [](int v, int automatic) { return v > 0 ? v : automatic; };
    auto widen = [](float r, int from, int to) { return r * MeanWidth(from) / MeanWidth(to); };
    switch (primitive) {
        case PrimitiveType::Sphere: {
            int around = resolved(segments, 48), rings = resolved(sides, 24);
            s.segments = Halved(around, 12);
            s.sides = Halved(rings, 6);
            s.radius = widen(radius, around, s.segments);
            break;
        }
        case PrimitiveType::Cylinder: {
            int around = resolved(segments, 40);
            s.segments = Halved(around, 12);
            s.radius = widen(radius, around, s.segments);
            break;
        }
        case PrimitiveType::Capsule: {
            int around = resolved(segments, 32);
            s.segments = Halved(around, 12);
            s.sides = Halved(resolved(sides, 8), 2);
            s.radius = widen(radius, around, s.segments);
            break;
        }
        case PrimitiveType::RoundedBox:
            // The rounding is a few texels of the map at most: the plain box casts its shadow.
            s.primitive = PrimitiveType::Box;
            break;
        case PrimitiveType::Extrusion:
            // The same outline straight through, unrounded, and knobs traced by half the points.
            s.bevel = 0;
            if (!edges.empty()) s.segments = Halved(resolved(segments, 20), 8);
            break;
        case PrimitiveType::Torus: {
            // A band's tube is thin in the map (a dozen texels): four sides draw it.
            int around = resolved(segments, 64), tube = resolved(sides, 10);
            s.segments = Halved(around, 16);
            s.sides = Halved(tube, 4);
            s.radius = widen(radius, around, s.segments);
            s.thickness = widen(thickness, tube, s.sides);
            break;
        }
        case PrimitiveType::Tube: {
            // Ridges and twist are lost in a texel or two of the map; a round tube of half the
            // sides and rings throws the same shadow. A twisted section's outline lies between
            // ridge and groove, nearer the ridges (they turn into view all along).
            int around = resolved(sides, 12);
            s.sides = Halved(around, 6);
            if (segments > 0) s.segments = Halved(segments, 4);
            s.lobes = 0;
            s.lobeDepth = 0;
            s.twist = 0;
            float grow = MeanWidth(around) / MeanWidth(s.sides) * (1.0f - 0.25f * std::clamp(lobeDepth, 0.0f, 0.9f));
            s.radius *= grow;
            for (float& r : s.radii) r *= grow;
            break;
        }
        default:
            break;
    }
    return s;
}

std::string PrimitiveShape::Key() const {
    switch (primitive) {
        case PrimitiveType::None:
            return "None";
        case PrimitiveType::Box:
            return fmt::format("Box {} {} {}", size.x, size.y, size.z);
        case PrimitiveType::Sphere:
            return fmt::format("Sphere {} {} {}", radius, segments, sides);
        case PrimitiveType::Cylinder:
            return fmt::format("Cylinder {} {} {}", radius, height, segments);
        case PrimitiveType::Capsule:
            return fmt::format("Capsule {} {} {} {}", radius, height, segments, sides);
        case PrimitiveType::Torus:
            return fmt::format("Torus {} {} {} {}", radius, thickness, segments, sides);
        case PrimitiveType::Plane:
            return fmt::format("Plane {} {} {}", width, length, segments);
        case PrimitiveType::Quad:
            return fmt::format("Quad {} {}", width, height);
        case PrimitiveType::BandStrip:
            return fmt::format("BandStrip {} {} {} {} {} {}", length, width, thickness, arc, bend, segments);
        case PrimitiveType::Tube: {
            std::string k = fmt::format("Tube {} {} {} {} {} {} |", radius, twist, lobes, lobeDepth, segments, sides);
            for (const Vec3& p : points) k += fmt::format(" {} {} {}", p.x, p.y, p.z);
            k += " |";
            for (float r : radii) k += fmt::format(" {}", r);
            return k;
        }
        case PrimitiveType::RoundedBox:
            return fmt::format("RoundedBox {} {} {} {} {}", size.x, size.y, size.z, bevel, bevelSegments);
        case PrimitiveType::Extrusion: {
            std::string key =
                fmt::format("Extrusion {} {} {} {} {} {} {} {} {} {}", thickness, bevel, bevelSegments, pictureOrigin.x,
                            pictureOrigin.y, pictureSize.x, pictureSize.y, width, height, segments);
            for (int e : edges) key += fmt::format(" e{}", e);
            for (Vec2 p : outline) key += fmt::format(" {},{}", p.x, p.y);
            return key;
        }
    }
    return "None";
}

}  // namespace eng
