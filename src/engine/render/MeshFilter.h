#pragma once
// The shape an object draws (and that a mesh collider may take): a primitive described in
// content, e.g. {"type": "MeshFilter", "primitive": "Torus", "radius": 1, "thickness": 0.12},
// or a mesh set from code.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class Describer;

class MeshFilter : public Component {
public:
    PrimitiveShape shape;
    // Band strips: every curl step within this many degrees either way is built soon after the
    // first strip of this shape bends (a few steps each time one bends), not in the frame a
    // curl first reaches it, so a run soon builds and allocates nothing for curls. 0: each step
    // when first reached.
    float bendRange = 0;

    void Describe(Describer& d);

    // The mesh drawn: the shared mesh of `shape` unless one was set; built on first use.
    const std::shared_ptr<Mesh>& sharedMesh();
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // Re-describes the primitive (drops a mesh set from code).
    void SetShape(const PrimitiveShape& s);
    // The arrays behind the mesh (what a mesh collider is filled from).
    const MeshData& meshData() { return sharedMesh()->data(); }
    // Bumped whenever the mesh is replaced or reshaped, so a collider knows to refill.
    uint64_t meshVersion() { return sharedMesh()->version() + (replaced_ << 32); }

    // Curls a band strip's tip by `degrees` (see BandStripShape). The strip drawn is the shared
    // one of the nearest whole degree, built once per run (and ahead within bendRange), so a
    // piece can bend every frame without rebuilding or allocating; bend() keeps the exact value.
    void SetBend(float degrees);
    float bend() const { return shape.bend; }

    void Awake() override;
    void OnDestroy() override;

private:
    const std::shared_ptr<Mesh>& RestStrip();

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> rest_;  // the shared unbent strip of restShape_
    PrimitiveShape restShape_;
    bool own_ = false;  // mesh_ is the bent strip of step_, not the shape's own mesh
    int step_ = 0;
    uint64_t replaced_ = 0;
};

}  // namespace eng
