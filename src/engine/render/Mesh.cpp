#include "engine/render/Mesh.h"

#include <unordered_map>

#include "engine/platform/Gl.h"
#include "engine/render/Gpu.h"

namespace eng {

namespace {
// Weak: a primitive nobody draws any more is freed with its last filter.
std::unordered_map<std::string, std::weak_ptr<Mesh>>& PrimitiveCache() {
    static std::unordered_map<std::string, std::weak_ptr<Mesh>> cache;
    return cache;
}
}  // namespace

Mesh::Mesh(MeshData data, std::string n) : name(std::move(n)), data_(std::move(data)) { MarkChanged(); }

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::SetData(MeshData data) {
    data_ = std::move(data);
    MarkChanged();
}

void Mesh::MarkChanged() {
    bounds_ = data_.ComputeBounds();
    float r2 = 0;
    for (const Vec3& p : data_.positions) r2 = std::max(r2, (p - bounds_.center).SqrLength());
    radius_ = std::sqrt(r2);
    ++version_;
}

void Mesh::ReleaseGpu() {
    if (gpu.vao && gpu::Usable(gpu.generation)) {
        glDeleteVertexArrays(1, &gpu.vao);
        GLuint buffers[3] = {gpu.vertexBuffer, gpu.colorBuffer, gpu.indexBuffer};
        glDeleteBuffers(3, buffers);
    }
    gpu = {};
}

namespace {
std::shared_ptr<Mesh> Shared(const PrimitiveShape& shape, const std::string& key) {
    auto& cache = PrimitiveCache();
    if (auto it = cache.find(key); it != cache.end())
        if (auto m = it->second.lock()) return m;
    auto mesh = std::make_shared<Mesh>(shape.Build(), key);
    cache[key] = mesh;
    // Forget entries whose meshes are gone, so the table does not grow with every shape ever made.
    if (cache.size() > 64) std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    return mesh;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Primitive(const PrimitiveShape& shape) {
    std::string key = shape.Key();
    std::shared_ptr<Mesh> mesh = Shared(shape, key);
    if (!mesh->shadowStandIn) {
        PrimitiveShape coarse = shape.ShadowStandIn();
        // Under a key of its own: a stand-in is never anyone's mesh, nor has one itself.
        if (std::string coarseKey = coarse.Key(); coarseKey != key)
            mesh->shadowStandIn = Shared(coarse, "shadow " + coarseKey);
    }
    return mesh;
}

}  // namespace eng
