/*
 * Serves a shared, scaled triangle tree for each distinct mesh and scale out of one process-wide
 * cache. A request is hashed over the scale, vertices and indices, then compared in full with the
 * entries under that hash; only on a miss is a new entry built and stored. A shape from NewShape
 * merely points into the entry's arrays and tree, so its holder must keep the shared pointer for
 * as long as the shape lives.
 */
#include "engine/physics/TriangleMeshes.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace eng::detail {

namespace {

// Meshes nobody uses are let go once more than this many distinct ones have been seen; below
// it they stay, so the next level (or the same one again) finds its trees ready.
constexpr size_t kKeepUnused = 64;

uint64_t Fnv(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

uint64_t HashOf(const ColliderMesh& m, Vec3 scale) {
    // The three runs of bytes are chained into one hash; the counts mixed in at the end help tell
    // apart meshes whose bytes merely divide differently between vertices and indices.
    uint64_t h = 14695981039346656037ull;
    h = Fnv(h, &scale, sizeof scale);
    h = Fnv(h, m.vertices.data(), m.vertices.size() * sizeof(Vec3));
    h = Fnv(h, m.indices.data(), m.indices.size() * sizeof(uint32_t));
    // Widened first: size_t is 32 bits in the browser build, where the shift would be undefined.
    return h ^ (static_cast<uint64_t>(m.vertices.size()) << 32) ^ m.indices.size();
}

bool SameTriangles(const SharedTriangles& t, const ColliderMesh& m, Vec3 scale) {
    // Compared bit by bit, as the hash reads them: 0.0 and -0.0 count as different, which costs at
    // most a second tree.
    return std::memcmp(&t.scale, &scale, sizeof scale) == 0 && t.sourceVertices.size() == m.vertices.size() &&
           t.sourceIndices == m.indices &&
           std::memcmp(t.sourceVertices.data(), m.vertices.data(), m.vertices.size() * sizeof(Vec3)) == 0;
}

std::shared_ptr<SharedTriangles> Build(const ColliderMesh& mesh, Vec3 scale) {
    auto t = std::make_shared<SharedTriangles>();
    t->sourceVertices = mesh.vertices;
    t->sourceIndices = mesh.indices;
    t->scale = scale;
    // Whole triangles only: 7 indices give 2 triangles, and the seventh is left out.
    size_t tris = mesh.indices.size() / 3;
    t->vertices.reserve(mesh.vertices.size() * 3);
    for (Vec3 v : mesh.vertices) {
        Vec3 w = Vec3::Scale(v, scale);
        t->vertices.insert(t->vertices.end(), {w.x, w.y, w.z});
    }
    t->indices.reserve(tris * 3);
    for (size_t i = 0; i < tris * 3; ++i) {
        uint32_t ix = mesh.indices[i];
        t->indices.push_back(ix < mesh.vertices.size() ? static_cast<int>(ix) : 0);
    }
    btIndexedMesh im;
    im.m_numTriangles = static_cast<int>(tris);
    // Bullet keeps these raw pointers and copies nothing, so both vectors must be full by now and
    // never grow afterwards.
    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(t->indices.data());
    im.m_triangleIndexStride = 3 * sizeof(int);
    im.m_numVertices = static_cast<int>(mesh.vertices.size());
    im.m_vertexBase = reinterpret_cast<const unsigned char*>(t->vertices.data());
    im.m_vertexStride = 3 * sizeof(float);
    t->arrays = std::make_unique<btTriangleIndexVertexArray>();
    t->arrays->addIndexedMesh(im, PHY_INTEGER);
    t->shape = std::make_unique<btBvhTriangleMeshShape>(t->arrays.get(), true);
    // The bounds the first shape found, so the next ones need not walk every triangle again.
    t->arrays->setPremadeAabb(t->shape->getLocalAabbMin(), t->shape->getLocalAabbMax());
    return t;
}

struct Cache {
    std::unordered_multimap<uint64_t, std::shared_ptr<SharedTriangles>> byHash;
    uint64_t built = 0;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

}  // namespace

std::unique_ptr<btBvhTriangleMeshShape> SharedTriangles::NewShape() const {
    // The last argument stops Bullet from building a tree; the one set next is borrowed and stays
    // owned by the entry's first shape.
    auto s = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true, false);
    s->setOptimizedBvh(shape->getOptimizedBvh());
    return s;
}

std::shared_ptr<const SharedTriangles> ShareTriangles(const ColliderMesh& mesh, Vec3 scale) {
    Cache& c = TheCache();
    uint64_t h = HashOf(mesh, scale);
    auto [first, last] = c.byHash.equal_range(h);
    for (auto it = first; it != last; ++it)
        if (SameTriangles(*it->second, mesh, scale)) return it->second;
    // With 64 entries kept, a 65th mesh first drops those whose only owner is the cache. Entries
    // still held by colliders stay, so the count can pass 64.
    if (c.byHash.size() >= kKeepUnused)
        std::erase_if(c.byHash, [](const auto& kv) { return kv.second.use_count() == 1; });
    auto t = Build(mesh, scale);
    c.byHash.emplace(h, t);
    ++c.built;
    return t;
}

// Only ever rises: a mesh dropped and asked for again counts twice, while the number kept can
// fall.
uint64_t TriangleTreesBuilt() { return TheCache().built; }
size_t TriangleTreesKept() { return TheCache().byHash.size(); }

}  // namespace eng::detail
