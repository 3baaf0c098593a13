/*
 * Supplies mesh colliders with a copy of a mesh's positions and indices. The installed provider
 * prefers the sibling MeshFilter and falls back to the collider's own description; both routes end
 * in FromMesh, whose cache lets colliders share a copy while one of them holds it.
 */
#include "engine/render/ColliderMeshes.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"

namespace eng {

namespace {

std::shared_ptr<const ColliderMesh> Triangles(const MeshData& d) {
    auto m = std::make_shared<ColliderMesh>();
    m->vertices = d.positions;
    m->indices = d.indices;
    return m;
}

// Weak references, so the cache keeps neither mesh nor triangles alive.
struct Entry {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = 0;
    std::weak_ptr<const ColliderMesh> triangles;
};

std::shared_ptr<const ColliderMesh> FromMesh(const std::shared_ptr<Mesh>& mesh) {
    static std::unordered_map<const Mesh*, Entry> cache;
    Entry& e = cache[mesh.get()];
    // The key is an address that a later mesh may reuse, so the mesh itself is compared too. A new
    // version gets a new copy; holders of the old one keep it.
    if (e.mesh.lock() == mesh && e.version == mesh->version())
        if (auto t = e.triangles.lock()) return t;
    auto t = Triangles(mesh->data());
    e = {mesh, mesh->version(), t};
    if (cache.size() > 256) std::erase_if(cache, [](const auto& kv) { return kv.second.mesh.expired(); });
    return t;
}

std::shared_ptr<const ColliderMesh> FromDescription(const MeshCollider& c) {
    PrimitiveShape shape;
    LoadContext ctx;
    ctx.file = c.gameObject ? c.gameObject->Path() : std::string("MeshCollider");
    // A bad description costs a warning and a null result, not the load.
    try {
        Describer d(c.mesh.value, ctx, "mesh");
        shape.Describe(d);
        d.CheckUnknown({});
    } catch (const ContentError& e) {
        log::Warn("mesh collider: {}", e.message);
        return nullptr;
    }
    return FromMesh(Mesh::Primitive(shape));
}

}  // namespace

void InstallColliderMeshes() {
    MeshCollider::meshProvider = [](const MeshCollider& c) -> std::shared_ptr<const ColliderMesh> {
        if (c.gameObject)
            if (auto* f = c.gameObject->GetComponent<MeshFilter>()) return FromMesh(f->sharedMesh());
        if (!c.mesh.empty()) return FromDescription(c);
        return nullptr;
    };
}

}  // namespace eng
