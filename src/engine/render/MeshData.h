#pragma once
// Triangle meshes as plain arrays, and the procedural shapes the game is built from.
//
// Winding: every generator emits triangles whose (b - a) x (c - a) points along the outward
// normal. In this left-handed world that is clockwise on screen, which is what the renderer
// culls by; the tests hold every shape to it (a positive signed volume for the closed ones).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace eng {

class Describer;

// An axis-aligned box.
struct BoundingBox {
    Vec3 center;
    Vec3 extents;  // half sizes
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    static BoundingBox FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      // one per position
    std::vector<Vec2> uvs;          // one per position
    std::vector<Color> colors;      // empty, or one per position (sRGB, like every content colour)
    std::vector<uint32_t> indices;  // triangles

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Empties the arrays but keeps their storage, so a shape rebuilt every frame allocates nothing.
    void Clear();
    BoundingBox ComputeBounds() const;
    // Empty when the arrays agree with each other and every index is in range, else why not.
    std::string Validate() const;
};

// Cross-section of a band strip: a thin flat ribbon along a circular arc whose end curls further
// like a tail. The ribbon starts at its root and runs along +x, turning about +y; its width
// stands along y, so a strip with `arc` 360 closes into a ring lying in the xz plane like a
// torus band.
struct BandStripShape {
    float length = 1.0f;      // along the ribbon
    float width = 0.12f;      // across the ribbon (y)
    float thickness = 0.03f;  // of the ribbon itself
    float arc = 0.0f;         // degrees the ribbon turns over its length when at rest
    float bend = 0.0f;        // extra degrees of curl, growing towards the tip (the tail)
    int segments = 24;
};

// A tube swept along a smooth curve through `points` (a Catmull-Rom spline), its radius eased
// between `radii` (one per point; a radius of 0 closes the tube to a point there). The section
// can carry `lobes`: that many rounded ridges with grooves `lobeDepth` of the radius deep, which
// `twist` (degrees over the whole length) winds round the tube like the strands of a rope. A
// straight line of points with a varying radius is a turned shape (a knot, a lantern, a cone).
// Grooves are shaded darker in the vertex colours, as crevices catch less light; a tube without
// lobes has no colours. Open ends are capped flat, so the surface is closed.
struct TubeShape {
    std::vector<Vec3> points;
    std::vector<float> radii;  // empty: `radius` all along
    float radius = 0.1f;
    float twist = 0.0f;
    int lobes = 0;
    float lobeDepth = 0.0f;  // 0 .. 0.9
    int segments = 0;        // rings along the whole curve; 0: eight per span
    int sides = 12;          // vertices around each ring
};

// A flat outline made solid: the outline (in the xy plane, either winding) stands `depth` deep
// along z, its front face towards -z like a Quad's, and every rim is rounded by a quarter circle
// of `bevel` in `bevelSegments` steps. Texture coordinates print one picture across the faces:
// a point p of the outline's plane takes uv (p - pictureOrigin) / pictureSize, so pieces cut
// from one puzzle and given the same picture rectangle each show their own part of it.
struct ExtrusionShape {
    std::vector<Vec2> outline;
    float depth = 0.2f;
    float bevel = 0.04f;
    int bevelSegments = 3;
    Vec2 pictureOrigin{0, 0};
    Vec2 pictureSize{0, 0};  // 0: the outline's own bounds hold the whole picture
};

namespace Primitives {
// A box centred on the origin.
MeshData Box(Vec3 size = {1, 1, 1});
MeshData Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
// Axis y, centred; `height` is the full height, caps included.
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 32);
// Axis y, centred; `height` is end to end, so it is at least 2 * radius.
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 32, int rings = 8);
// A ring around the y axis of major radius `radius`; `thickness` is the full thickness of the
// tube (its diameter).
MeshData Torus(float radius = 1.0f, float thickness = 0.1f, int segments = 64, int sides = 12);
// The xz plane facing up, centred; `subdivisions` cells per side.
MeshData Plane(float width = 10.0f, float length = 10.0f, int subdivisions = 10);
// The xy plane facing -z (towards a camera looking along +z), centred.
MeshData Quad(float width = 1.0f, float height = 1.0f);
// A box centred on the origin whose edges and corners are rounded by `bevel` (at most half its
// smallest side), each rounding in `segments` steps.
MeshData RoundedBox(Vec3 size, float bevel = 0.05f, int segments = 2);
MeshData Extrusion(const ExtrusionShape& shape);
// The outline of a jigsaw piece whose body is `width` x `height`, centred on the origin: each
// edge (top, right, bottom, left) is flat (0), carries a knob outwards (1) or a socket that takes
// a neighbour's knob (-1). Two pieces side by side fit when one's edge is the other's negated.
// `segments` points trace each knob; the outline runs counter-clockwise.
std::vector<Vec2> JigsawOutline(float width, float height, const int edges[4], int segments = 20);
MeshData BandStrip(const BandStripShape& shape);
// Rebuilds into `out`, reusing its storage (the strip bends every frame while a piece flies).
void BandStrip(const BandStripShape& shape, MeshData& out);
MeshData Tube(const TubeShape& shape);
}  // namespace Primitives

ENG_ENUM(PrimitiveType, None, Box, Sphere, Cylinder, Capsule, Torus, Plane, Quad, BandStrip, Tube, RoundedBox,
         Extrusion)

// A primitive as content describes it, e.g. {"primitive": "Torus", "radius": 1, "thickness": 0.12}.
// Each shape reads the fields it needs:
//   Box: size.  Sphere: radius, segments, sides (rings).  Cylinder, Capsule: radius, height,
//   segments.  Torus: radius, thickness, segments, sides.  Plane: width, length, segments.
//   Quad: width, height.  BandStrip: length, width, thickness, arc, bend, segments.
//   Tube: points, radii (or radius), twist, lobes, lobeDepth, segments, sides.
//   RoundedBox: size, bevel, bevelSegments.
//   Extrusion: outline (points), or edges (a jigsaw piece of width x height, its knobs traced by
//   segments points); thickness (the depth), bevel, bevelSegments, pictureOrigin, pictureSize.
// A segment or side count of 0 picks a count suited to the shape.
struct PrimitiveShape {
    PrimitiveType primitive = PrimitiveType::None;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2.0f;
    float thickness = 0.1f;
    float width = 1.0f;
    float length = 1.0f;
    float arc = 0.0f;
    float bend = 0.0f;
    int segments = 0;
    int sides = 0;
    std::vector<Vec3> points;
    std::vector<float> radii;
    float twist = 0.0f;
    int lobes = 0;
    float lobeDepth = 0.0f;
    float bevel = 0.05f;
    int bevelSegments = 0;
    std::vector<Vec2> outline;
    std::vector<int> edges;  // top, right, bottom, left
    Vec2 pictureOrigin{0, 0};
    Vec2 pictureSize{0, 0};

    void Describe(Describer& d);
    // Empty when the numbers make a shape, else why not (checked when content is loaded).
    std::string Check() const;
    MeshData Build() const;
    void Build(MeshData& out) const;
    BandStripShape Strip() const;
    TubeShape Tube() const;
    ExtrusionShape Extruded() const;
    // Equal keys build equal meshes; meshes are shared by key.
    std::string Key() const;
    // The same shape with about half the segments and sides where it has many, grown so that
    // its outline is as wide on average as this one's: what the shadow map draws in its place.
    // Its shadow stays the same to the eye (a texel of the map is a centimetre or more) at a
    // quarter of the triangles. Itself when there is nothing to spare.
    PrimitiveShape ShadowStandIn() const;
};

}  // namespace eng
