#pragma once
// A mesh as a shared resource: the arrays, their bounds, and the GPU copy the renderer makes of
// them when it first draws the mesh with a live GL context (never before, so everything here
// works headless). Primitive meshes are shared by shape: every band of the same size draws the
// same mesh.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/MeshData.h"

namespace eng {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(MeshData data, std::string name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const MeshData& data() const { return data_; }
    // For changes in place (a bending strip): edit, then MarkChanged().
    MeshData& EditData() { return data_; }
    void SetData(MeshData data);
    void MarkChanged();
    const BoundingBox& bounds() const { return bounds_; }
    // Radius of a sphere around bounds().center holding every vertex.
    float boundingRadius() const { return radius_; }
    // Bumped by every change; the renderer re-uploads when it differs from what it sent.
    uint64_t version() const { return version_; }

    // The shared mesh of a primitive shape (built on first use, kept while anyone holds it).
    static std::shared_ptr<Mesh> Primitive(const PrimitiveShape& shape);
    // What the shadow map draws instead of this mesh (a primitive's PrimitiveShape::ShadowStandIn),
    // or null to draw the mesh itself.
    std::shared_ptr<Mesh> shadowStandIn;

    // GPU copy, owned by the renderer's backend.
    struct Gpu {
        uint32_t generation = 0;
        uint64_t version = 0;
        unsigned vao = 0, vertexBuffer = 0, colorBuffer = 0, indexBuffer = 0;
        size_t vertexCapacity = 0, indexCapacity = 0;
        bool hasColors = false;
    };
    Gpu gpu;
    // Lets go of the GPU copy (deleting it when its context is still live).
    void ReleaseGpu();

private:
    MeshData data_;
    BoundingBox bounds_;
    float radius_ = 0;
    uint64_t version_ = 1;
};

}  // namespace eng
